// The store is one SQLite file. WAL with synchronous=NORMAL makes every set a
// committed transaction that survives a kill of the process; every statement is
// prepared, so no key or value is ever read as SQL.
#include "engine/platform/KeyValueStorage.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PrivateFiles.h"

namespace eng {
namespace {

constexpr const char* TAG = "KeyValueStore";

// Only a file that SQLite itself finds damaged is replaced. A full disk, a read-only
// file or folder, a file another program holds: the file may be perfectly good.
bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of writing, not of the data: the store goes on from a copy in memory.
bool isWriteTrouble(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_BUSY ||
           primary == SQLITE_LOCKED;
}

// What a player reads in the log about why the store cannot be written.
std::string troubleText(int code) {
    switch (code & 0xFF) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the file or its folder is read-only";
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "the file or its folder is read-only or may not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds the file";
        default: return std::string("the disk reports an error: ") + sqlite3_errstr(code);
    }
}

// A free name beside the store: "settings.db.damaged", then ".damaged.1", ...
std::string asideName(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string candidate = path + ".damaged";
    for (int n = 1; fs::exists(candidate, error) || fs::exists(candidate + "-wal", error); ++n)
        candidate = path + ".damaged." + std::to_string(n);
    return candidate;
}

bool isBusy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

// The file as it stands, for reading only. A read-only connection still needs the
// WAL's shared memory beside the file; where even that cannot be made (a full or
// read-only disk) the file alone is read, as SQLite's "immutable" file. Never a file
// that another program holds: that one may be changing under the reader.
sqlite3* openForReading(const std::string& path, int& code) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK || isDamage(code)) return code == SQLITE_OK ? db : (sqlite3_close(db), nullptr);
    sqlite3_close(db);
    db = nullptr;
    if (isBusy(code)) return nullptr;
    char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
    code = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_free(uri);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return db;
    sqlite3_close(db);
    return nullptr;
}

class SqliteStorage final : public KeyValueStore::Impl {
public:
    using Entry = KeyValueStore::Entry;
    ~SqliteStorage() override { close(); }

    bool isOpen() const override { return db_ != nullptr; }

    void open(const std::string& directory, bool ownDirectory) override {
        close();
        path_ = directory + "/" + KeyValueStore::FILE_NAME;
        if (!preparePrivateDirectory(directory, ownDirectory)) {
            log(TAG, "cannot create %s; settings are kept in memory for this run", directory.c_str());
            openInMemory();
            return;
        }
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (*suffix == '\0' || std::filesystem::exists(path_ + suffix)) restrictToOwner(path_ + suffix);
        }
        const int code = tryOpen(path_);
        if (code == SQLITE_OK) return;
        if (isDamage(code)) {
            replaceDamaged(sqlite3_errstr(code));
            return;
        }
        runOnCopy(code);
    }

    void close() override {
        closeDatabase();
        onCopy_ = false;
        batchDepth_ = 0;
        batchFailure_ = SQLITE_OK;
        batch_.clear();
    }

    // (type, value) under the key.
    std::optional<std::pair<std::string, std::string>> get(const std::string& key) override {
        reopenIfClosed();
        if (!bind(get_, key)) return std::nullopt;
        std::optional<std::pair<std::string, std::string>> result;
        const int code = sqlite3_step(get_);
        if (code == SQLITE_ROW) result.emplace(column(get_, 0), column(get_, 1));
        finish(get_, code, "read", key, false);
        return result;
    }

    void set(const std::string& key, const char* type, const std::string& value) override {
        reopenIfClosed();
        if (batchDepth_ > 0) batch_.push_back({key, type, value, false});
        if (writeSet(key, type, value) || batchDepth_ > 0) return;
        writeSet(key, type, value);  // once more, on the copy that a write failure switched to
    }

    void remove(const std::string& key) override {
        reopenIfClosed();
        if (batchDepth_ > 0) batch_.push_back({key, "", "", true});
        if (writeRemove(key) || batchDepth_ > 0) return;
        writeRemove(key);
    }

    std::vector<Entry> entries() override {
        reopenIfClosed();
        std::vector<Entry> result;
        if (!all_) return result;
        int code;
        while ((code = sqlite3_step(all_)) == SQLITE_ROW)
            result.push_back({column(all_, 0), column(all_, 1), column(all_, 2)});
        finish(all_, code, "list", "", false);
        return result;
    }

    // Writes between the outermost begin and its end are one transaction: all or none.
    void beginBatch() override {
        reopenIfClosed();
        if (batchDepth_++ > 0 || !db_) return;
        if (int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); code != SQLITE_OK) {
            log(TAG, "cannot start a transaction: %s", sqlite3_errstr(code));
            if (!onCopy_ && isWriteTrouble(code)) runOnCopy(code);
            if (db_) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        }
    }

    void endBatch() override {
        if (batchDepth_ == 0 || --batchDepth_ > 0 || !db_) return;
        std::vector<Operation> written;
        written.swap(batch_);
        int code = batchFailure_;
        batchFailure_ = SQLITE_OK;
        if (!sqlite3_get_autocommit(db_)) {
            if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (code != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (code == SQLITE_OK) return;
        log(TAG, "cannot store the settings: %s", sqlite3_errstr(code));
        if (onCopy_ || !isWriteTrouble(code)) return;
        // The file keeps the last whole set; this run goes on with the new one.
        runOnCopy(code);
        for (const Operation& operation : written) {
            if (operation.remove) writeRemove(operation.key);
            else writeSet(operation.key, operation.type.c_str(), operation.value);
        }
    }

private:
    struct Operation {
        std::string key, type, value;
        bool remove;
    };

    // After KeyValueStore::close() (a test reopening the store) the next access opens it again.
    void reopenIfClosed() {
        if (!db_) KeyValueStore::getInstance();
    }

    void closeDatabase() {
        for (sqlite3_stmt** statement : {&get_, &set_, &remove_, &all_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // False when the write failed and the store switched to a copy in memory.
    bool writeSet(const std::string& key, const char* type, const std::string& value) {
        if (!bind(set_, key)) return true;
        sqlite3_bind_text(set_, 2, type, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(set_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return finish(set_, sqlite3_step(set_), "write", key);
    }

    bool writeRemove(const std::string& key) {
        if (!bind(remove_, key)) return true;
        return finish(remove_, sqlite3_step(remove_), "delete", key);
    }

    int tryOpen(const std::string& path) {
        int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) code = prepareSchema(true);
        if (code != SQLITE_OK) closeDatabase();
        return code;
    }

    int prepareSchema(bool journal) {
        sqlite3_busy_timeout(db_, 1000);  // another copy of the game writing at the same moment
        if (journal) {
            for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
                if (int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) return code;
            }
        }
        if (int code = sqlite3_exec(db_,
                                    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type TEXT NOT NULL, "
                                    "value TEXT NOT NULL)",
                                    nullptr, nullptr, nullptr);
            code != SQLITE_OK)
            return code;
        if (int code = checkIntegrity(); code != SQLITE_OK) return code;
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get_, "SELECT type, value FROM kv WHERE key = ?1"},
            {&set_, "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&remove_, "DELETE FROM kv WHERE key = ?1"},
            {&all_, "SELECT key, type, value FROM kv ORDER BY key"},
        };
        for (const auto& [statement, sql] : statements) {
            if (int code = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr); code != SQLITE_OK) return code;
        }
        return SQLITE_OK;
    }

    // A file can open and still be damaged inside; quick_check reads every page.
    int checkIntegrity() {
        sqlite3_stmt* check = nullptr;
        int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(check);
        bool healthy = code == SQLITE_ROW && column(check, 0) == "ok";
        sqlite3_finalize(check);
        if (code != SQLITE_ROW && code != SQLITE_DONE) return code;
        return healthy ? SQLITE_OK : SQLITE_CORRUPT;
    }

    void openInMemory() {
        closeDatabase();
        onCopy_ = true;
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (!db_ || prepareSchema(false) != SQLITE_OK) {
            log(TAG, "no store at all: settings are not kept");
            closeDatabase();
        }
    }

    // The file cannot be written (`why`), yet what it holds is read: the store goes on
    // from a copy in memory and the file stays exactly as it is, to be used again by a
    // later run once the disk allows.
    void runOnCopy(int why) {
        const std::string path = path_;
        int code = SQLITE_OK;
        sqlite3* source = path.empty() ? nullptr : openForReading(path, code);
        openInMemory();
        // A file that cannot be written is never moved aside, even when reading it fails.
        if (!source) {
            log(TAG, "cannot use %s (%s); it is kept as it is, and this run starts from the defaults without "
                     "keeping them", path.c_str(), troubleText(why).c_str());
            return;
        }
        if (db_) {
            sqlite3_backup* copy = sqlite3_backup_init(db_, "main", source, "main");
            code = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db_);
            sqlite3_backup_finish(copy);
            for (sqlite3_stmt** statement : {&get_, &set_, &remove_, &all_}) {
                sqlite3_finalize(*statement);
                *statement = nullptr;
            }
            if (prepareSchema(false) != SQLITE_OK) {
                openInMemory();
                code = SQLITE_CORRUPT;  // the copy holds no store that can be used
            }
        }
        sqlite3_close(source);
        if (code != SQLITE_DONE) {
            log(TAG, "cannot read %s (%s); it is kept as it is, and this run starts from the defaults without "
                     "keeping them", path.c_str(), sqlite3_errstr(code));
            return;
        }
        log(TAG, "cannot write %s (%s): the stored settings are used, but changes made in this run are not kept; "
                 "the file is kept as it is", path.c_str(), troubleText(why).c_str());
    }

    // SQLite says the file is no store or a damaged one: it is kept aside for whoever
    // wants to look at it, and a new store starts from the defaults.
    void replaceDamaged(const char* why) {
        const std::string path = path_;
        closeDatabase();
        onCopy_ = false;
        log(TAG, "%s is damaged (%s); starting again with defaults", path.c_str(), why);
        moveAside();
        restrictToOwner(path);
        if (int code = tryOpen(path); code != SQLITE_OK) {
            path_ = path;
            log(TAG, "cannot create a new %s (%s); settings are kept in memory for this run", path.c_str(),
                troubleText(code).c_str());
            openInMemory();
        }
    }

    void moveAside() {
        namespace fs = std::filesystem;
        const std::string aside = asideName(path_);
        std::error_code error;
        if (!fs::exists(path_, error)) return;
        fs::rename(path_, aside, error);
        if (error) {
            log(TAG, "cannot move %s aside: %s", path_.c_str(), error.message().c_str());
            return;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs::exists(path_ + suffix, error)) fs::rename(path_ + suffix, aside + suffix, error);
        }
        log(TAG, "the damaged store is kept as %s", aside.c_str());
    }

    bool bind(sqlite3_stmt* statement, const std::string& key) {
        if (!statement) return false;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return true;
    }

    static std::string column(sqlite3_stmt* statement, int index) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))) : "";
    }

    // Resets the statement. False when a write failed and the store switched to a copy
    // (the caller may write again); a file found damaged while the game runs is replaced.
    bool finish(sqlite3_stmt* statement, int code, const char* what, const std::string& key, bool write = true) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code == SQLITE_DONE || code == SQLITE_ROW || code == SQLITE_OK) return true;
        log(TAG, "cannot %s \"%s\": %s", what, key.c_str(), sqlite3_errstr(code));
        if (onCopy_) return true;
        if (isDamage(code)) {
            replaceDamaged(sqlite3_errstr(code));
            return true;
        }
        if (batchDepth_ > 0) {
            if (batchFailure_ == SQLITE_OK) batchFailure_ = code;
            return true;
        }
        // A read that waited too long for another program is only this read's trouble.
        if (!write || !isWriteTrouble(code)) return true;
        runOnCopy(code);
        return false;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt *get_ = nullptr, *set_ = nullptr, *remove_ = nullptr, *all_ = nullptr;
    bool onCopy_ = false;  // in memory: nothing reaches the file in this run
    int batchDepth_ = 0;
    int batchFailure_ = SQLITE_OK;  // the first write of the open batch that failed
    std::vector<Operation> batch_;  // the open batch's writes, replayed if its commit fails
};

}  // namespace

std::unique_ptr<KeyValueStore::Impl> KeyValueStore::Impl::create() { return std::make_unique<SqliteStorage>(); }

}  // namespace eng
