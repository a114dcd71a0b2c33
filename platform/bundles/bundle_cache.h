#pragma once
// The bundle cache on disk, keyed by (bundle name, hash): ROOT/NAME/HASH.bundle. A version that is
// already here is never downloaded again. Nothing reaches a cache path before its bytes have been
// checked against the hash: downloads go to a temporary file that is renamed into place only then,
// so an interrupted download leaves no partial file behind, and a cached file that was cut short
// or changed on disk is found out, dropped and reported so that the caller fetches it again.
//
// The cache may be used from worker threads; every operation takes the cache's lock.

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/hash.h"

namespace engine {

class BundleCache {
 public:
  // Creates the folder if needed and removes temporary files that an earlier run left behind.
  explicit BundleCache(std::filesystem::path root);

  // The game's cache, under Folders::cache()/bundles; it follows a change of that folder.
  static BundleCache& Shared();

  // The folder exists and can be written.
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  [[nodiscard]] std::filesystem::path PathOf(const std::string& name, const BundleHash& hash) const;

  // Whether that version is here and intact. Each file is read and checked once (again when its
  // size or time changes); a damaged file is removed and reported, and the answer is false.
  bool IsVersionCached(const std::string& name, const BundleHash& hash);
  std::vector<BundleHash> CachedVersions(const std::string& name);
  // Removes every cached version of the name; true when none is left afterwards.
  bool ClearAllCachedVersions(const std::string& name);

  // Checks the bytes against the hash and keeps them under (name, hash).
  bool Store(const std::string& name, const BundleHash& hash, std::span<const std::uint8_t> bytes,
             std::string& error);

  // Store, then open the bundle from the same bytes (they are checked already).
  std::shared_ptr<Bundle> StoreAndLoad(const std::string& name, const BundleHash& hash,
                                       std::vector<std::uint8_t> bytes, std::string& error);

  // A download written as it arrives. Commit checks the hash and moves the file into place;
  // a download that is dropped or fails its check leaves nothing in the cache.
  class Download {
   public:
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;
    bool Append(std::span<const std::uint8_t> data);
    bool Commit(std::string& error);
    [[nodiscard]] std::uint64_t bytesWritten() const { return written_; }

   private:
    friend class BundleCache;
    Download(BundleCache& cache, std::string name, BundleHash hash, std::filesystem::path temp, int fd);
    void Discard();
    BundleCache& cache_;
    std::string name_;
    BundleHash hash_;
    std::filesystem::path temp_;
    int fd_;
    BundleHasher hasher_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool done_ = false;
  };
  std::unique_ptr<Download> BeginDownload(const std::string& name, const BundleHash& hash,
                                          std::string& error);

  // Opens a cached version. A file that does not match its hash or is not a readable bundle is
  // removed, and the error says so.
  std::shared_ptr<Bundle> Load(const std::string& name, const BundleHash& hash, std::string& error);
  // Loads (name, hash) from the cache, or else from `file` (the built-in copy), which is checked
  // against the hash and kept in the cache under that key.
  std::shared_ptr<Bundle> LoadFromFile(const std::filesystem::path& file, const std::string& name,
                                       const BundleHash& hash, std::string& error);

  // The same on a worker thread, polled once a frame.
  class Request {
   public:
    [[nodiscard]] bool done() const;
    // The loaded bundle, or none with error() set; both only once done().
    std::shared_ptr<Bundle> bundle();
    const std::string& error();

   private:
    friend class BundleCache;
    void Settle();
    std::future<std::pair<std::shared_ptr<Bundle>, std::string>> future_;
    std::shared_ptr<Bundle> bundle_;
    std::string error_;
    bool settled_ = false;
  };
  std::unique_ptr<Request> LoadAsync(const std::string& name, const BundleHash& hash);
  std::unique_ptr<Request> LoadFromFileAsync(const std::filesystem::path& file, const std::string& name,
                                             const BundleHash& hash);

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool fresh = false;  // hashed (or written) since the last load
  };
  bool CheckedLocked(const std::string& name, const BundleHash& hash);
  // Whether the whole file was hashed since it last loaded and its size and time have not changed
  // since; the answer is true once per such check.
  bool TakeFreshCheckLocked(const std::string& name, const BundleHash& hash);
  void DropLocked(const std::string& name, const BundleHash& hash, const std::string& why);
  std::filesystem::path TempPathLocked(const std::string& name, const BundleHash& hash);
  bool MoveIntoPlaceLocked(const std::filesystem::path& temp, const std::string& name, const BundleHash& hash,
                           std::string& error);
  std::shared_ptr<Bundle> LoadLocked(const std::string& name, const BundleHash& hash, std::string& error);

  std::filesystem::path root_;
  bool ready_ = false;
  std::mutex mutex_;
  std::map<std::pair<std::string, BundleHash>, Stamp> verified_;
  std::uint64_t tempCounter_ = 0;
};

}  // namespace engine
