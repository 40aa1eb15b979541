#pragma once
// A SQLite file layer over the system's that can act as a full disk, or kill the process right after a
// chosen write reached the kernel, so saving can be tested at every point a real crash could hit.
#include <signal.h>
#include <sqlite3.h>

#include <cstring>

namespace ss::test {

class FaultVfs {
 public:
  /// Registers the layer as the default for every database opened while it lives.
  FaultVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "fault";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  /// While true, every write and every growth of the shared-memory index fails as on a full disk.
  bool full = false;
  /// When positive, the process is killed (SIGKILL) right after this many more writes.
  int killAfterWrites = 0;
  /// Writes that reached the system's layer.
  int writes = 0;

 private:
  struct File {
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real(); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    File& file = Of(f);
    std::memset(&file, 0, sizeof(File));
    file.owner = self;
    const int rc = self->base_->xOpen(self->base_, name, file.real(), flags, outFlags);
    if (rc == SQLITE_OK && file.real()->pMethods) file.base.pMethods = &kMethods;
    return rc;
  }

  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    FaultVfs& self = *Of(f).owner;
    if (self.full) return SQLITE_FULL;
    const int rc = Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    if (rc == SQLITE_OK) {
      ++self.writes;
      if (self.killAfterWrites > 0 && --self.killAfterWrites == 0) raise(SIGKILL);
    }
    return rc;
  }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (extend && Of(f).owner->full) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
  }
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  }

  // Version 2: no memory-mapped reads, so every page goes through Read and Write.
  static const sqlite3_io_methods kMethods;

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

inline const sqlite3_io_methods FaultVfs::kMethods = {2,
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
                                                      nullptr,
                                                      nullptr};

}  // namespace ss::test
