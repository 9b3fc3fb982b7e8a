/*
 * Chooses the storage backend by the form of the configured string and passes the error and
 * connection count on unchanged.
 */
#include "server/store/OpenStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace svc {

std::unique_ptr<Store> openStore(const std::string& database, std::string* error, std::size_t connections) {
    if (isPostgresUri(database)) return PostgresStore::open(database, error, connections);
    return SqliteStore::open(database, error, connections);
}

}  // namespace svc
