#pragma once
// The store a configuration names: "postgresql://..." a PostgreSQL database (several
// instances may share it), anything else the path of an SQLite file.
#include <cstddef>
#include <memory>
#include <string>

#include "server/store/Store.h"

namespace svc {

std::unique_ptr<Store> openStore(const std::string& database, std::string* error, std::size_t connections);

}  // namespace svc
