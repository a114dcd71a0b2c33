/*
 * Forwards SQLite's file calls to its default file layer and puts a write buffer in front of the
 * log file alone. Register fills the call tables once; Open then builds a LogFile for a log and
 * lets the layer below open the rest directly. Write appends adjoining bytes to the buffer, and
 * Flush is the one place that sends them down. Calls that depend on the file's content or size
 * flush first, so they act as if nothing were held back. Each open handle has its own buffer
 * without a lock, so calls on one handle must not overlap.
 */
#include "server/sqlite_wal_writes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace backend {
namespace {

constexpr char kName[] = "veridane-wal-writes";
// A frame's header; its bytes 4 to 7 hold the database's size after a commit, 0 in other frames.
constexpr int kFrameHeaderBytes = 24;
// The layer below writes less than 128 KB in one call.
constexpr std::size_t kMaxWriteBytes = 124 * 1024;
// More than this in memory (a very large account) goes out before more is added.
constexpr std::size_t kMaxPendingBytes = 4 << 20;

// Set once by Register before the layer is known to SQLite, and only read after that.
sqlite3_vfs* base_vfs = nullptr;
sqlite3_io_methods methods{};

// SQLite allocates this as raw memory and runs no constructor or destructor. That is why the
// buffer is a pointer, created in Open and deleted in Close.
struct LogFile {
  sqlite3_file file;  // first, as SQLite sees it
  sqlite3_file* real;
  std::vector<unsigned char>* pending;  // bytes for the log from `pending_at` on, not yet written
  sqlite3_int64 pending_at;
  bool commit_started;  // a commit frame's header is pending: its page closes the commit
};

// The lower layer's file object sits behind LogFile in the same allocation. Rounding up to 16
// keeps it aligned: a 40-byte LogFile gives (40 + 15) / 16 * 16 = 48.
constexpr std::size_t RealOffset() { return (sizeof(LogFile) + 15) / 16 * 16; }

LogFile* Self(sqlite3_file* f) { return reinterpret_cast<LogFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Self(f)->real; }

// Sends the buffer down in pieces: 300000 bytes go out as 126976, 126976 and 46048. An empty
// buffer writes nothing and succeeds. The buffer is emptied after a failure too, and nothing
// retries those bytes, so callers must pass the code on.
int Flush(LogFile* f) {
  int rc = SQLITE_OK;
  const auto& pending = *f->pending;
  for (std::size_t done = 0; done < pending.size() && rc == SQLITE_OK; done += kMaxWriteBytes) {
    const auto n = std::min(kMaxWriteBytes, pending.size() - done);
    rc = f->real->pMethods->xWrite(f->real, pending.data() + done, static_cast<int>(n),
                                   f->pending_at + static_cast<sqlite3_int64>(done));
  }
  f->pending->clear();
  f->commit_started = false;
  return rc;
}

// The length alone tells a frame header apart, since a page has at least 512 bytes and the log's
// own header 32. The size field is only compared with zero, so its byte order does not matter.
bool IsCommitHeader(const void* data, int amount) {
  if (amount != kFrameHeaderBytes) return false;
  const auto* b = static_cast<const unsigned char*>(data);
  return (b[4] | b[5] | b[6] | b[7]) != 0;
}

// The lower file is closed and the buffer freed even when the flush fails; the flush error then
// wins over the result of closing.
int Close(sqlite3_file* f) {
  auto* self = Self(f);
  const int flushed = Flush(self);
  const int rc = self->real->pMethods->xClose(self->real);
  delete self->pending;
  self->pending = nullptr;
  return flushed != SQLITE_OK ? flushed : rc;
}

int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}

// Buffers bytes as long as they continue the run that starts at `pending_at`. With 4096-byte
// pages, a header at 32 is followed by its page at 56 and the next header at 4152, all one run. A
// write elsewhere sends the old run out first and starts a new one.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  auto* self = Self(f);
  auto& pending = *self->pending;
  const bool follows =
      !pending.empty() && offset == self->pending_at + static_cast<sqlite3_int64>(pending.size());
  if (!pending.empty() &&
      (!follows || pending.size() + static_cast<std::size_t>(amount) > kMaxPendingBytes)) {
    if (const int rc = Flush(self); rc != SQLITE_OK) return rc;
  }
  if (pending.empty()) self->pending_at = offset;
  const auto* bytes = static_cast<const unsigned char*>(data);
  pending.insert(pending.end(), bytes, bytes + amount);
  if (IsCommitHeader(data, amount)) {
    // A header on its own may be one rewritten in place, with no page after it: it goes now.
    if (pending.size() == static_cast<std::size_t>(amount)) {
      if (const int rc = Flush(self); rc != SQLITE_OK) return rc;
    }
    // Set after the flush above, because Flush clears it.
    self->commit_started = true;
    return SQLITE_OK;
  }
  // The commit frame is whole: the commit goes out before SQLite shows it to anyone.
  if (self->commit_started) return Flush(self);
  return SQLITE_OK;
}

// Held bytes must land before the cut; written later, they could lengthen the file again.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}

// A disk flush covers only what the lower layer has been given, so the buffer goes down first.
int Sync(sqlite3_file* f, int flags) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xSync(Real(f), flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xFileSize(Real(f), size);
}

int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}

int FileControl(sqlite3_file* f, int op, void* arg) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}

int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// SQLite makes the shared-memory calls on the database file's handle, which this layer does not
// wrap; these entries complete the method table.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }

// A mapped view shows only what is in the file, so held bytes go out first. Unfetch just hands the
// pointer back and needs no flush.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  if (const int rc = Flush(Self(f)); rc != SQLITE_OK) return rc;
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  // Every other file is SQLite's own, unchanged.
  if ((flags & SQLITE_OPEN_WAL) == 0) return base_vfs->xOpen(base_vfs, name, f, flags, out_flags);
  auto* self = Self(f);
  // Stays null until everything below has succeeded: SQLite calls xClose only on a file whose
  // methods are set, and Close needs a valid `real` and `pending`.
  self->file.pMethods = nullptr;
  self->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + RealOffset());
  const int rc = base_vfs->xOpen(base_vfs, name, self->real, flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  // Version 3 is the first with xFetch and xUnfetch, which are forwarded unchecked. The lower file
  // is closed here because SQLite never learns that it was opened.
  if (self->real->pMethods == nullptr || self->real->pMethods->iVersion < 3) {
    // A layer below of an older kind than this one passes on.
    if (self->real->pMethods != nullptr) self->real->pMethods->xClose(self->real);
    return SQLITE_CANTOPEN;
  }
  self->pending = new std::vector<unsigned char>();
  self->pending_at = 0;
  self->commit_started = false;
  self->file.pMethods = &methods;
  return SQLITE_OK;
}

// Everything else the layer below answers.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return base_vfs->xDelete(base_vfs, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return base_vfs->xAccess(base_vfs, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return base_vfs->xFullPathname(base_vfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return base_vfs->xDlOpen(base_vfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { base_vfs->xDlError(base_vfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return base_vfs->xDlSym(base_vfs, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { base_vfs->xDlClose(base_vfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return base_vfs->xRandomness(base_vfs, size, out); }
int Sleep(sqlite3_vfs*, int us) { return base_vfs->xSleep(base_vfs, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return base_vfs->xCurrentTime(base_vfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return base_vfs->xGetLastError != nullptr ? base_vfs->xGetLastError(base_vfs, size, out) : 0;
}
// Needs no null check, as Register refuses a lower layer without this call.
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base_vfs->xCurrentTimeInt64(base_vfs, out); }

// SQLite keeps the pointer it is given at registration, so this object and its name need static
// lifetime.
sqlite3_vfs vfs{};

void Register() {
  base_vfs = sqlite3_vfs_find(nullptr);
  if (base_vfs == nullptr || base_vfs->iVersion < 2 || base_vfs->xCurrentTimeInt64 == nullptr)
    throw std::runtime_error("SQLite has no file layer to build on");
  // Filled by position, so the order must match sqlite3_io_methods.
  methods = {3,
             &Close,
             &Read,
             &Write,
             &Truncate,
             &Sync,
             &FileSize,
             &Lock,
             &Unlock,
             &CheckReservedLock,
             &FileControl,
             &SectorSize,
             &DeviceCharacteristics,
             &ShmMap,
             &ShmLock,
             &ShmBarrier,
             &ShmUnmap,
             &Fetch,
             &Unfetch};
  vfs.iVersion = 2;
  // Room for LogFile and the lower file object together; files opened directly by the layer below
  // use only the front of it.
  vfs.szOsFile = static_cast<int>(RealOffset()) + base_vfs->szOsFile;
  vfs.mxPathname = base_vfs->mxPathname;
  vfs.zName = kName;
  vfs.xOpen = &Open;
  vfs.xDelete = &Delete;
  vfs.xAccess = &Access;
  vfs.xFullPathname = &FullPathname;
  vfs.xDlOpen = &DlOpen;
  vfs.xDlError = &DlError;
  vfs.xDlSym = &DlSym;
  vfs.xDlClose = &DlClose;
  vfs.xRandomness = &Randomness;
  vfs.xSleep = &Sleep;
  vfs.xCurrentTime = &CurrentTime;
  vfs.xGetLastError = &GetLastError;
  vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
  if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) throw std::runtime_error("cannot register a file layer");
}

}  // namespace

// Safe to call from several threads. If Register throws, the flag stays unset and the next call
// tries again.
const char* WalWritesVfs() {
  static std::once_flag once;
  std::call_once(once, Register);
  return kName;
}

}  // namespace backend
