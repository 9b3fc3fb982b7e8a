#pragma once
// The persistent key-value store. Durable: a value that was set is on disk when
// the setter returns and survives a crash or a kill of the process at any moment.
// A file that SQLite finds damaged is reported on stderr, kept beside the new one
// under a ".damaged" name (never deleted) and the defaults are used. A file that
// cannot be written (a full disk, a read-only file or folder, a file another
// program holds) stays exactly where and as it is: its settings are read into
// memory and this run goes on from there, saying so. A value of another type
// under a key gives the default. The file and a folder made for it are owner-only.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    // Where the store lives; the default is the user data directory. Closes an
    // open store; the next access opens the one in `directory`.
    static void setDirectory(const std::string& directory);
    static std::string directory();
    static constexpr const char* FILE_NAME = "settings.db";
    static void close();  // tests: close, then reopen by the next access

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Every write between begin and end is stored as one: a kill leaves either all of
    // them or none. Batches nest; the outermost end stores. Use Batch, not these.
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        explicit Batch(KeyValueStore* store) : store_(store) { store_->beginBatch(); }
        ~Batch() { store_->endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
    };

    // Every stored entry as (key, type, value text), sorted by key: for dumps.
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> entries();

    class Impl;
    ~KeyValueStore();

private:
    KeyValueStore();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
