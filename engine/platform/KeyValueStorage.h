#pragma once
// The storage under the key-value store's typed front: each entry is a key, a
// type name and the value as text. One implementation is built per platform:
// an SQLite file on the desktop (SqliteKeyValueStorage.cpp), IndexedDB in the
// browser (browser/BrowserKeyValueStorage.cpp).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace eng {

class KeyValueStore::Impl {
public:
    static std::unique_ptr<Impl> create();
    virtual ~Impl() = default;

    virtual bool isOpen() const = 0;
    // Opens the store kept for `directory` (the browser has one store, whatever the
    // directory); `ownDirectory`: the directory is the program's own, made private to its user.
    virtual void open(const std::string& directory, bool ownDirectory) = 0;
    virtual void close() = 0;
    // (type, value) under the key.
    virtual std::optional<std::pair<std::string, std::string>> get(const std::string& key) = 0;
    virtual void set(const std::string& key, const char* type, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual std::vector<Entry> entries() = 0;
    // Sets between the outermost begin and end are stored together or not at all.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

}  // namespace eng
