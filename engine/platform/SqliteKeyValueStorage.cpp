// The store is one SQLite file. WAL with synchronous=NORMAL makes every set a
// committed transaction that survives a kill of the process; every statement is
// prepared, so no key or value is ever read as SQL.
#include "engine/platform/KeyValueStorage.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

constexpr const char* TAG = "KeyValueStore";

// A file that is no store or cannot be read, as opposed to one that is busy.
bool isDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_IOERR || primary == SQLITE_PERM || primary == SQLITE_READONLY ||
           primary == SQLITE_ERROR;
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

class SqliteStorage final : public KeyValueStore::Impl {
public:
    using Entry = KeyValueStore::Entry;

    ~SqliteStorage() override { close(); }

    bool isOpen() const override { return db_ != nullptr; }

    void open(const std::string& directory) override {
        close();
        path_ = directory + "/" + KeyValueStore::FILE_NAME;
        if (!FileUtils::createDirectories(directory)) {
            log(TAG, "cannot create %s; settings are kept in memory for this run", directory.c_str());
            openInMemory();
            return;
        }
        const int code = tryOpen(path_);
        if (code == SQLITE_OK) return;
        if (!isDamage(code)) {
            // Busy or out of space: the file may be fine, so it stays where it is.
            log(TAG, "cannot open %s (%s); settings are kept in memory for this run", path_.c_str(),
                sqlite3_errstr(code));
            openInMemory();
            return;
        }
        log(TAG, "%s cannot be read (%s); starting again with defaults", path_.c_str(), sqlite3_errstr(code));
        moveAside();
        if (tryOpen(path_) != SQLITE_OK) {
            log(TAG, "cannot create a new %s; settings are kept in memory for this run", path_.c_str());
            openInMemory();
        }
    }

    void close() override {
        for (sqlite3_stmt** statement : {&get_, &set_, &remove_, &all_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // (type, value) under the key.
    std::optional<std::pair<std::string, std::string>> get(const std::string& key) override {
        reopenIfClosed();
        if (!bind(get_, key)) return std::nullopt;
        std::optional<std::pair<std::string, std::string>> result;
        const int code = sqlite3_step(get_);
        if (code == SQLITE_ROW) result.emplace(column(get_, 0), column(get_, 1));
        finish(get_, code, "read", key);
        return result;
    }

    void set(const std::string& key, const char* type, const std::string& value) override {
        reopenIfClosed();
        if (!bind(set_, key)) return;
        sqlite3_bind_text(set_, 2, type, -1, SQLITE_STATIC);
        sqlite3_bind_text(set_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        const int code = sqlite3_step(set_);
        finish(set_, code, "write", key);
    }

    void remove(const std::string& key) override {
        reopenIfClosed();
        if (!bind(remove_, key)) return;
        finish(remove_, sqlite3_step(remove_), "delete", key);
    }

    std::vector<Entry> entries() override {
        reopenIfClosed();
        std::vector<Entry> result;
        if (!all_) return result;
        int code;
        while ((code = sqlite3_step(all_)) == SQLITE_ROW)
            result.push_back({column(all_, 0), column(all_, 1), column(all_, 2)});
        finish(all_, code, "list", "");
        return result;
    }

private:
    // After KeyValueStore::close() (a test reopening the store) the next access opens it again.
    void reopenIfClosed() {
        if (!db_) open(KeyValueStore::directory());
    }

    int tryOpen(const std::string& path) {
        int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) code = prepareSchema();
        if (code != SQLITE_OK) close();
        return code;
    }

    int prepareSchema() {
        sqlite3_busy_timeout(db_, 1000);  // another copy of the game writing at the same moment
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, type TEXT NOT NULL, "
                                "value TEXT NOT NULL)"}) {
            if (int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) return code;
        }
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
        path_.clear();
        if (tryOpen(":memory:") != SQLITE_OK) log(TAG, "no store at all: settings are not kept");
    }

    // Keeps the damaged file (and its journal) for whoever wants to look at it.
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

    // Resets the statement; a file damaged while the game runs is replaced at once.
    void finish(sqlite3_stmt* statement, int code, const char* what, const std::string& key) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code == SQLITE_DONE || code == SQLITE_ROW || code == SQLITE_OK) return;
        log(TAG, "cannot %s \"%s\": %s", what, key.c_str(), sqlite3_errstr(code));
        if ((code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB) {
            const std::string path = path_;
            if (path.empty()) return;
            close();
            path_ = path;
            log(TAG, "%s is damaged; starting again with defaults", path.c_str());
            moveAside();
            if (tryOpen(path) != SQLITE_OK) openInMemory();
        }
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt *get_ = nullptr, *set_ = nullptr, *remove_ = nullptr, *all_ = nullptr;
};

}  // namespace

std::unique_ptr<KeyValueStore::Impl> KeyValueStore::Impl::create() { return std::make_unique<SqliteStorage>(); }

}  // namespace eng
