/*
 * Stacks a second SQLite VFS on the platform's default one. SQLite opens a file through the layer,
 * which puts a small wrapper in front of the real file object and gives it its own method table;
 * those methods either answer with an error for the current fault or pass the call to the real
 * file. The fault is one shared value read again in each affected call, so a change also reaches
 * files that are already open. install has to run before anything else goes through the layer, as
 * it looks up the real VFS that the functions forward to.
 */
#include "tests/engine/FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace faultydisk {
namespace {

// Atomic because SQLite may be at work on another thread while a test changes the fault.
std::atomic<Fault> current{Fault::none};
// Found on the first install and kept after uninstall, which needs it to put the real disk back.
sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;

struct File {
    // It has to stay the first member: SQLite sees the wrapper as a plain sqlite3_file, and inner
    // casts that pointer back to File.
    sqlite3_file base;
    sqlite3_file* real;  // allocated right after this struct
};

sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

bool full() { return current.load() == Fault::full; }
bool readOnly() { return current.load() == Fault::readOnly; }

// A real file whose open did not succeed can be without methods; then there is nothing to close.
int xClose(sqlite3_file* f) { return inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), out, amount, offset);
}
// On a full disk even a write inside the file's present size is refused, so nothing reaches the
// real file.
int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (full()) return SQLITE_FULL;
    if (readOnly()) return SQLITE_READONLY;
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}
// Cutting a file short needs no room, so a full disk still allows it.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (readOnly()) return SQLITE_READONLY;
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (full()) return SQLITE_IOERR_FSYNC;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int xLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int xUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) {
    // A full disk cannot grow a file ahead of time either.
    if (full() && (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE)) return SQLITE_FULL;
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
// The WAL's shared memory is a file beside the store: it cannot be made on a full or
// read-only disk.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (full()) return SQLITE_IOERR_SHMSIZE;
    if (readOnly()) return SQLITE_READONLY_CANTINIT;
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

// The 3 is the interface version: it tells SQLite that the shared memory methods (from 2) and
// xFetch and xUnfetch (from 3) are present. The entries are matched by position, so their order
// has to follow sqlite3_io_methods.
const sqlite3_io_methods methods = {3,          xClose,      xRead,  xWrite,       xTruncate,
                                    xSync,      xFileSize,   xLock,  xUnlock,      xCheckReservedLock,
                                    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                    xShmBarrier, xShmUnmap,  xFetch, xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapped = reinterpret_cast<File*>(file);
    // The real file object starts right behind the wrapper, in the extra room that szOsFile asks
    // SQLite for in install.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
    // real open has succeeded.
    wrapped->base.pMethods = nullptr;
    // Under either fault a file that exists may be opened, but a missing one may not be created. A
    // temporary file has a null name and skips the check.
    if (readOnly() || full()) {
        int exists = 0;
        if (name && real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists)
            return full() ? SQLITE_FULL : SQLITE_CANTOPEN;
    }
    if (readOnly() && (flags & SQLITE_OPEN_READWRITE)) {
        // A request to read and write is turned into a read-only one and not refused: READWRITE |
        // CREATE (2 | 4) becomes READONLY (1). The real open sees the changed flags, so what it
        // reports through outFlags fits them.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int code = real->xOpen(real, name, wrapped->real, flags, outFlags);
    if (code == SQLITE_OK) wrapped->base.pMethods = &methods;
    return code;
}

// Deleting frees room, so a full disk lets it through.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (readOnly()) return SQLITE_IOERR_DELETE;
    return real->xDelete(real, name, syncDir);
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int code = real->xAccess(real, name, flags, out);
    // The question whether the file is writable gets a no; a question about existence keeps the
    // real answer.
    if (code == SQLITE_OK && readOnly() && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return code;
}

// From here on calls are passed through with real as the first argument and not the layer, because
// a VFS may read its own data from that pointer.
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void xDlError(sqlite3_vfs*, int size, char* out) { real->xDlError(real, size, out); }
// Takes the library handle and a symbol name and returns a pointer to a function.
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void xDlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int xRandomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int xSleep(sqlite3_vfs*, int microseconds) { return real->xSleep(real, microseconds); }
int xCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int xGetLastError(sqlite3_vfs*, int size, char* out) { return real->xGetLastError(real, size, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

void install() {
    // Done once. On a later call the default may already be the layer, and taking that as the real
    // disk would make it forward to itself without end.
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        // Leaves the fields not set below at zero, among them the list link that SQLite manages.
        std::memset(&layer, 0, sizeof layer);
        // Version 2 covers xCurrentTimeInt64; the system call hooks of version 3 are not offered.
        layer.iVersion = 2;
        // SQLite allocates this many bytes per file: the wrapper followed by the real VFS's own
        // object.
        layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = "faulty-disk";
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        layer.xAccess = xAccess;
        layer.xFullPathname = xFullPathname;
        layer.xDlOpen = xDlOpen;
        layer.xDlError = xDlError;
        layer.xDlSym = xDlSym;
        layer.xDlClose = xDlClose;
        layer.xRandomness = xRandomness;
        layer.xSleep = xSleep;
        layer.xCurrentTime = xCurrentTime;
        layer.xGetLastError = xGetLastError;
        layer.xCurrentTimeInt64 = xCurrentTimeInt64;
    }
    current = Fault::none;
    // The 1 makes it the default, so connections opened without naming a VFS go through it.
    // Registering it again after uninstall is allowed.
    sqlite3_vfs_register(&layer, 1);
}

// Set it after install, which puts the fault back to none.
void setFault(Fault fault) { current = fault; }

// Files opened through the layer keep working: its table and functions stay in place and, with no
// fault set, just forward.
void uninstall() {
    current = Fault::none;
    if (real) {
        sqlite3_vfs_unregister(&layer);
        // Registered again with the default flag, so that the real disk is the one chosen when no
        // VFS is named.
        sqlite3_vfs_register(real, 1);
    }
}

}  // namespace faultydisk
