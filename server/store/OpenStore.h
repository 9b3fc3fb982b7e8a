#pragma once
// The store a configuration names: a file path is an SQLite database.
#include <cstddef>
#include <memory>
#include <string>

#include "server/store/Store.h"

namespace svc {

std::unique_ptr<Store> openStore(const std::string& database, std::string* error, std::size_t connections);

}  // namespace svc
