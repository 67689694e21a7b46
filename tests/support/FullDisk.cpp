/*
 * Puts an SQLite file system in front of the default one that passes each call through but can
 * refuse writes with SQLITE_FULL and fail reads with SQLITE_IOERR_READ, so tests can act out a
 * full or failing disk. FullDiskScope's constructor records the current default, fills the shared
 * State's vfs and registers it as the new default after resetting the shared DatabaseStore. The
 * destructor clears both flags, resets the store again and makes the recorded file system the
 * default once more. Each open file is a ShimFile header with the real file's memory right behind
 * it. setFull and setReadsFail switch flags that shimWrite and shimRead check on every call.
 */
#include "tests/support/FullDisk.h"

#include "Classes/Core/Storage/DatabaseStore.h"

#include <sqlite3.h>

#include <cstring>

namespace qmtest {
namespace {

constexpr char kVfsName[] = "quillmere-full-disk";

// One static instance for the whole process, because the file callbacks are given only the file
// and can reach the flags no other way.
struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs *real = nullptr;
    bool full = false;
    bool readsFail = false;
    // Writes turned away while full, counted since the scope was made.
    int refused = 0;
};

State &state()
{
    static State s;
    return s;
}

// A file of this file system: the real file right after our header.
struct ShimFile {
    sqlite3_file base;
    // Valid only because the registered szOsFile is this header's size plus the real file
    // system's, so SQLite allocates room for both in one block.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

ShimFile *shim(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file);
}

int shimClose(sqlite3_file *f)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int shimRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (state().readsFail)
        return SQLITE_IOERR_READ;
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int shimWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    if (state().full) {
        ++state().refused;
        // Nothing reaches the real file, so it stays as it was before the refused write.
        return SQLITE_FULL;
    }
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xTruncate(real, size);
}
int shimSync(sqlite3_file *f, int flags)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xSync(real, flags);
}
int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xFileSize(real, size);
}
int shimLock(sqlite3_file *f, int level)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xLock(real, level);
}
int shimUnlock(sqlite3_file *f, int level)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xUnlock(real, level);
}
int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}
int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xFileControl(real, op, arg);
}
int shimSectorSize(sqlite3_file *f)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xSectorSize(real);
}
int shimDeviceCharacteristics(sqlite3_file *f)
{
    sqlite3_file *real = shim(f)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1 of the methods: no shared memory, so no write-ahead log, which the app
// does not use.
const sqlite3_io_methods kShimMethods = {
    1,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int shimOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    ShimFile *f = shim(file);
    // Zeroing the real part makes its pMethods read null if xOpen fails before setting it.
    std::memset(f->real(), 0, size_t(state().real->szOsFile));
    f->base.pMethods = nullptr;
    const int result = state().real->xOpen(state().real, name, f->real(), flags, outFlags);
    if (f->real()->pMethods)
        f->base.pMethods = &kShimMethods;
    return result;
}
int shimDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return state().real->xDelete(state().real, name, syncDir);
}
int shimAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return state().real->xAccess(state().real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return state().real->xFullPathname(state().real, name, size, out);
}
int shimRandomness(sqlite3_vfs *, int size, char *out)
{
    return state().real->xRandomness(state().real, size, out);
}
int shimSleep(sqlite3_vfs *, int microseconds)
{
    return state().real->xSleep(state().real, microseconds);
}
int shimCurrentTime(sqlite3_vfs *, double *out)
{
    return state().real->xCurrentTime(state().real, out);
}
int shimGetLastError(sqlite3_vfs *, int size, char *out)
{
    // The real file system may leave xGetLastError empty; 0 is returned then.
    return state().real->xGetLastError ? state().real->xGetLastError(state().real, size, out) : 0;
}

} // namespace

FullDiskScope::FullDiskScope()
{
    State &s = state();
    // A null name asks SQLite for the current default, which every shim callback then forwards to.
    s.real = sqlite3_vfs_find(nullptr);
    s.full = false;
    s.readsFail = false;
    s.refused = 0;
    s.vfs = sqlite3_vfs{};
    // With version 1 SQLite reads none of the later members, so those left zero by the reset above
    // are never called.
    s.vfs.iVersion = 1;
    s.vfs.szOsFile = int(sizeof(ShimFile)) + s.real->szOsFile;
    s.vfs.mxPathname = s.real->mxPathname;
    s.vfs.zName = kVfsName;
    s.vfs.xOpen = shimOpen;
    s.vfs.xDelete = shimDelete;
    s.vfs.xAccess = shimAccess;
    s.vfs.xFullPathname = shimFullPathname;
    s.vfs.xRandomness = shimRandomness;
    s.vfs.xSleep = shimSleep;
    s.vfs.xCurrentTime = shimCurrentTime;
    s.vfs.xGetLastError = shimGetLastError;
    core::storage::DatabaseStore::resetShared();
    // The second argument makes this the default, so connections that name no file system open
    // through the shim.
    sqlite3_vfs_register(&s.vfs, 1);
}

FullDiskScope::~FullDiskScope()
{
    state().full = false;
    state().readsFail = false;
    core::storage::DatabaseStore::resetShared();
    sqlite3_vfs_unregister(&state().vfs);
    // Unregistering alone would not give back the old default; registering it again with 1 does.
    sqlite3_vfs_register(state().real, 1);
}

void FullDiskScope::setFull(bool full)
{
    state().full = full;
}

void FullDiskScope::setReadsFail(bool fail)
{
    state().readsFail = fail;
}

bool FullDiskScope::full() const
{
    return state().full;
}

int FullDiskScope::refusedWrites() const
{
    // Not reset by setFull, so it keeps counting across several full periods within one scope.
    return state().refused;
}

} // namespace qmtest
