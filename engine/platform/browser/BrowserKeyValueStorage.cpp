// The store in the browser: the page's IndexedDB database "solitaire" (see
// web/page/store.js). The page reads every entry before the program starts,
// so reads are answered from memory; each set or delete is also handed to
// IndexedDB at once, in a transaction of its own that commits within
// milliseconds and survives a reload (a tab closed in those milliseconds may
// lose that last value).
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStorage.h"

namespace eng {
namespace {

constexpr const char* TAG = "KeyValueStore";

// clang-format off
EM_JS(int, storedEntryCount, (), {
    return Module.solitaireStore ? Module.solitaireStore.entries.length : 0;
});

// Field 0, 1 or 2 (key, type, value) of entry `index`, as a malloc'd UTF-8 text.
EM_JS(char*, storedEntryField, (int index, int field), {
    var text = Module.solitaireStore.entries[index][field];
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});

EM_JS(void, putStoredEntry, (const char* key, const char* type, const char* value), {
    if (Module.solitaireStore) Module.solitaireStore.put(UTF8ToString(key), UTF8ToString(type), UTF8ToString(value));
});

EM_JS(void, deleteStoredEntry, (const char* key), {
    if (Module.solitaireStore) Module.solitaireStore.remove(UTF8ToString(key));
});

EM_JS(int, storeIsPersistent, (), {
    return Module.solitaireStore && Module.solitaireStore.persistent ? 1 : 0;
});
// clang-format on

std::string takeText(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

class BrowserStorage final : public KeyValueStore::Impl {
public:
    using Entry = KeyValueStore::Entry;

    bool isOpen() const override { return open_; }

    void open(const std::string&, bool) override {
        entries_.clear();
        const int count = storedEntryCount();
        for (int i = 0; i < count; ++i) {
            std::string key = takeText(storedEntryField(i, 0));
            std::string type = takeText(storedEntryField(i, 1));
            entries_[std::move(key)] = {std::move(type), takeText(storedEntryField(i, 2))};
        }
        if (!storeIsPersistent()) log(TAG, "the browser keeps no IndexedDB here; settings are kept for this visit only");
        open_ = true;
    }

    void close() override {
        entries_.clear();
        open_ = false;
    }

    std::optional<std::pair<std::string, std::string>> get(const std::string& key) override {
        reopenIfClosed();
        auto found = entries_.find(key);
        if (found == entries_.end()) return std::nullopt;
        return found->second;
    }

    void set(const std::string& key, const char* type, const std::string& value) override {
        reopenIfClosed();
        entries_[key] = {type, value};
        putStoredEntry(key.c_str(), type, value.c_str());
    }

    void remove(const std::string& key) override {
        reopenIfClosed();
        entries_.erase(key);
        deleteStoredEntry(key.c_str());
    }

    std::vector<Entry> entries() override {
        reopenIfClosed();
        std::vector<Entry> result;
        for (const auto& [key, stored] : entries_) result.push_back({key, stored.first, stored.second});
        return result;
    }

private:
    void reopenIfClosed() {
        if (!open_) open({}, false);
    }

    bool open_ = false;
    std::map<std::string, std::pair<std::string, std::string>> entries_;
};

}  // namespace

std::unique_ptr<KeyValueStore::Impl> KeyValueStore::Impl::create() { return std::make_unique<BrowserStorage>(); }

}  // namespace eng
