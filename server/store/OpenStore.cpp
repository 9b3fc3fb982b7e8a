#include "server/store/OpenStore.h"

#include "server/store/SqliteStore.h"

namespace svc {

std::unique_ptr<Store> openStore(const std::string& database, std::string* error, std::size_t connections) {
    return SqliteStore::open(database, error, connections);
}

}  // namespace svc
