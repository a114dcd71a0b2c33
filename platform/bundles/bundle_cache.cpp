/*
 * Keeps bundle files on disk under the hash of their contents and hands them back as opened Bundle
 * objects. New bytes pass through a Download, which hashes them as it writes a temporary file, and
 * Commit renames that file into place once the hash matches. Loading reads a file back, hashes it
 * unless a recent check still stands, and opens it; damaged files are dropped. The stamps in
 * verified_ link these paths under mutex_. Methods ending in Locked expect the caller to hold that
 * mutex, which one thread cannot take twice.
 */
#include "platform/bundles/bundle_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/app/start_work.h"
#include "platform/bundles/manifest.h"
#include "platform/log/log.h"
#include "platform/storage/durable.h"
#include "platform/storage/folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".bundle";
constexpr const char* kTempExtension = ".part";

// A short last read sets the stream's fail bit but still counts in gcount: a file of 70000 bytes
// arrives as 65536 and then 4464, after which the loop ends. Hence bad(), not fail(), tells a real
// read error from the end of the file.
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (!ec) bytes.reserve(size);
  std::array<char, 1 << 16> chunk{};
  while (in) {
    in.read(chunk.data(), chunk.size());
    auto got = in.gcount();
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Hashes in pieces of 1 MiB, so checking a large bundle does not hold the whole file in memory.
std::optional<BundleHash> HashFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  BundleHasher hasher;
  std::vector<char> chunk(1 << 20);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    auto got = static_cast<std::size_t>(in.gcount());
    hasher.Add({reinterpret_cast<const std::uint8_t*>(chunk.data()), got});
  }
  if (in.bad()) return std::nullopt;
  return hasher.Finish();
}

// write() may take part of the data: if 60 of 100 bytes go out, the next round offers the
// remaining 40. A call interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data = data.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// True means the name is unusable and `error` is filled in, so callers return at once on true.
bool NameError(const std::string& name, std::string& error) {
  if (IsSafeBundleName(name)) return false;
  error = "\"" + name + "\" is not a usable bundle name";
  return true;
}

}  // namespace

BundleCache::BundleCache(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  // create_directories reports no error for a folder that already exists. When this ends up false,
  // BeginDownload refuses, so nothing new is stored.
  ready_ = !ec && fs::is_directory(root_, ec);
  if (!ready_) {
    LogError("bundle cache: cannot use {}: {}", root_.string(), ec.message());
    return;
  }
  // Temporary files belong to downloads of an earlier run that never finished.
  for (const auto& dir : fs::directory_iterator(root_, ec)) {
    if (!dir.is_directory(ec)) continue;
    for (const auto& f : fs::directory_iterator(dir.path(), ec)) {
      if (f.path().extension() == kTempExtension) fs::remove(f.path(), ec);
    }
  }
}

BundleCache& BundleCache::Shared() {
  static std::mutex m;
  // One cache per folder, built under the lock. Two caches on the same folder would be harmful,
  // because the constructor of the second would delete the temporary files of downloads running in
  // the first.
  static std::map<fs::path, std::unique_ptr<BundleCache>> caches;
  std::lock_guard lock(m);
  // Earlier caches stay alive: a worker may still be using one after the folder changed.
  auto root = Folders::cache() / "bundles";
  auto& slot = caches[root];
  if (!slot) slot = std::make_unique<BundleCache>(root);
  return *slot;
}

// The name becomes a folder as it stands, so it must have passed IsSafeBundleName; the methods
// here that touch the disk test that first.
fs::path BundleCache::PathOf(const std::string& name, const BundleHash& hash) const {
  return root_ / name / (hash.ToString() + kExtension);
}

bool BundleCache::IsVersionCached(const std::string& name, const BundleHash& hash) {
  if (!IsSafeBundleName(name)) return false;
  std::lock_guard lock(mutex_);
  return CheckedLocked(name, hash);
}

bool BundleCache::CheckedLocked(const std::string& name, const BundleHash& hash) {
  auto path = PathOf(name, hash);
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) {
    verified_.erase({name, hash});
    return false;
  }
  auto time = fs::last_write_time(path, ec);
  auto key = std::make_pair(name, hash);
  // An unchanged size and time stand in for hashing the file again. This shortcut leaves `fresh`
  // as it was, since nothing has been hashed now.
  if (auto it = verified_.find(key);
      it != verified_.end() && it->second.size == size && it->second.time == time) {
    return true;
  }
  auto actual = HashFile(path);
  if (!actual || *actual != hash) {
    DropLocked(name, hash, actual ? "its contents do not match its hash" : "it cannot be read");
    return false;
  }
  verified_[key] = {size, time, true};
  return true;
}

// The stamp goes together with the file, so that a file stored later under the same key is not
// judged by the old one.
void BundleCache::DropLocked(const std::string& name, const BundleHash& hash, const std::string& why) {
  std::error_code ec;
  fs::remove(PathOf(name, hash), ec);
  verified_.erase({name, hash});
  LogWarning("bundle cache: dropped {} {} because {}; it will be fetched again", name, hash.ToString(), why);
}

std::vector<BundleHash> BundleCache::CachedVersions(const std::string& name) {
  std::vector<BundleHash> out;
  if (!IsSafeBundleName(name)) return out;
  std::lock_guard lock(mutex_);
  std::error_code ec;
  // A missing folder gives an empty list. Temporary files fail the extension test, and stems that
  // do not parse as a hash are skipped. Contents are not hashed here, so a listed version can
  // still fail IsVersionCached.
  for (const auto& f : fs::directory_iterator(root_ / name, ec)) {
    if (f.path().extension() != kExtension) continue;
    if (auto h = BundleHash::Parse(f.path().stem().string())) out.push_back(*h);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A name that was never cached also gives true, as there is no folder left. Clearing takes the
// temporary files too, so a download of that name still in progress fails at the rename in its
// Commit.
bool BundleCache::ClearAllCachedVersions(const std::string& name) {
  if (!IsSafeBundleName(name)) return false;
  std::lock_guard lock(mutex_);
  std::error_code ec;
  fs::remove_all(root_ / name, ec);
  std::erase_if(verified_, [&](const auto& e) { return e.first.first == name; });
  return !fs::exists(root_ / name, ec);
}

// The process id and the counter keep two downloads of the same version apart: the third one begun
// in process 812 writes HASH.812-3.part. The file sits in the folder of its final path, so the
// later rename stays within one file system and replaces the target in one step.
fs::path BundleCache::TempPathLocked(const std::string& name, const BundleHash& hash) {
  return root_ / name /
         (hash.ToString() + "." + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_) +
          kTempExtension);
}

bool BundleCache::MoveIntoPlaceLocked(const fs::path& temp, const std::string& name, const BundleHash& hash,
                                      std::string& error) {
  std::error_code ec;
  auto final_path = PathOf(name, hash);
  fs::rename(temp, final_path, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = "cannot move the bundle into the cache: " + ec.message();
    return false;
  }
  PersistSoon();
  auto size = fs::file_size(final_path, ec);
  auto time = fs::last_write_time(final_path, ec);
  // The bytes were hashed on their way to disk, so the stamp starts out fresh and the first load
  // can skip hashing.
  if (!ec) verified_[{name, hash}] = {size, time, true};
  return true;
}

bool BundleCache::Store(const std::string& name, const BundleHash& hash, std::span<const std::uint8_t> bytes,
                        std::string& error) {
  // Leaving early on a failed Append destroys the download, and its destructor removes the
  // temporary file.
  auto download = BeginDownload(name, hash, error);
  if (!download) return false;
  if (!download->Append(bytes)) {
    error = "cannot write the bundle into the cache";
    return false;
  }
  return download->Commit(error);
}

std::shared_ptr<Bundle> BundleCache::StoreAndLoad(const std::string& name, const BundleHash& hash,
                                                  std::vector<std::uint8_t> bytes, std::string& error) {
  if (!Store(name, hash, bytes, error)) return nullptr;
  std::string why;
  auto bundle = Bundle::Open(name, std::move(bytes), why);
  if (!bundle) {
    // Locked only now because Store takes the same mutex itself. Bytes that match their hash may
    // still not be a bundle, and such a file must not stay cached.
    std::lock_guard lock(mutex_);
    DropLocked(name, hash, why);
    error = "bundle " + name + " is not readable (" + why + ")";
  }
  return bundle;
}

std::unique_ptr<BundleCache::Download> BundleCache::BeginDownload(const std::string& name,
                                                                  const BundleHash& hash,
                                                                  std::string& error) {
  if (NameError(name, error)) return nullptr;
  if (!ready_) {
    error = "the bundle cache is not ready";
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  std::error_code ec;
  fs::create_directories(root_ / name, ec);
  auto temp = TempPathLocked(name, hash);
  // O_EXCL makes the open fail if the name already exists, so a download cannot write into another
  // one's file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot create a file in the cache: ") + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<Download>(new Download(*this, name, hash, temp, fd));
}

BundleCache::Download::Download(BundleCache& cache, std::string name, BundleHash hash, fs::path temp, int fd)
    : cache_(cache), name_(std::move(name)), hash_(hash), temp_(std::move(temp)), fd_(fd) {}

BundleCache::Download::~Download() {
  if (!done_) Discard();
}

// Setting done_ makes this the end of the download: later calls to Append and Commit fail, and the
// destructor does nothing more.
void BundleCache::Download::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::remove(temp_, ec);
  done_ = true;
}

// Uses just the download's own state, so a slow transfer does not hold up the cache. After one
// failed write, failed_ refuses further data, because the file would have a gap; Commit then
// discards it.
bool BundleCache::Download::Append(std::span<const std::uint8_t> data) {
  if (done_ || failed_) return false;
  if (!WriteAll(fd_, data)) {
    failed_ = true;
    return false;
  }
  hasher_.Add(data);
  written_ += data.size();
  return true;
}

bool BundleCache::Download::Commit(std::string& error) {
  if (done_) {
    error = "the download has already finished";
    return false;
  }
  if (failed_) {
    Discard();
    error = "writing the bundle into the cache failed";
    return false;
  }
  auto actual = hasher_.Finish();
  if (actual != hash_) {
    Discard();
    error = "the downloaded bundle " + name_ + " does not match its hash (" + actual.ToString() +
            " instead of " + hash_.ToString() + ")";
    return false;
  }
  // No fsync: a file that a power cut leaves damaged fails its hash check on the next ask and
  // is fetched again, which is all a cache owes.
  if (::close(fd_) != 0) {
    // The descriptor must not be closed again after a failed close, as its number may already
    // belong to another file; -1 makes Discard skip it.
    fd_ = -1;
    Discard();
    error = "writing the bundle into the cache failed";
    return false;
  }
  fd_ = -1;
  // Set before the move, since from here MoveIntoPlaceLocked owns the temporary file and removes
  // it itself if the rename fails.
  done_ = true;
  std::lock_guard lock(cache_.mutex_);
  return cache_.MoveIntoPlaceLocked(temp_, name_, hash_, error);
}

std::shared_ptr<Bundle> BundleCache::Load(const std::string& name, const BundleHash& hash,
                                          std::string& error) {
  if (NameError(name, error)) return nullptr;
  std::lock_guard lock(mutex_);
  return LoadLocked(name, hash, error);
}

bool BundleCache::TakeFreshCheckLocked(const std::string& name, const BundleHash& hash) {
  const auto it = verified_.find({name, hash});
  // The exchange uses up the mark even if the comparison below fails. After IsVersionCached, Load,
  // IsVersionCached, Load on an unchanged file, the first load skips the hash; the second check
  // answers from the stamp without renewing the mark, so the second load hashes.
  if (it == verified_.end() || !std::exchange(it->second.fresh, false)) return false;
  std::error_code ec;
  const auto path = PathOf(name, hash);
  const auto size = fs::file_size(path, ec);
  if (ec) return false;
  const auto time = fs::last_write_time(path, ec);
  return !ec && it->second.size == size && it->second.time == time;
}

std::shared_ptr<Bundle> BundleCache::LoadLocked(const std::string& name, const BundleHash& hash,
                                                std::string& error) {
  // The game asks whether a version is cached just before it loads it: the load that follows a
  // check of the whole file, with the file's size and time unchanged, does not hash it again.
  const bool checked = TakeFreshCheckLocked(name, hash);
  auto bytes = ReadFile(PathOf(name, hash));
  if (!bytes) {
    error = "bundle " + name + " " + hash.ToString() + " is not in the cache";
    return nullptr;
  }
  // Hashes the very bytes that are about to be opened, not the file a second time.
  if (!checked && BundleHash::Of(*bytes) != hash) {
    DropLocked(name, hash, "its contents do not match its hash");
    error = "the cached bundle " + name + " was damaged and has been removed";
    return nullptr;
  }
  std::string why;
  auto bundle = Bundle::Open(name, std::move(*bytes), why);
  if (!bundle) {
    DropLocked(name, hash, why);
    error = "the cached bundle " + name + " is not readable (" + why + ") and has been removed";
    return nullptr;
  }
  return bundle;
}

std::shared_ptr<Bundle> BundleCache::LoadFromFile(const fs::path& file, const std::string& name,
                                                  const BundleHash& hash, std::string& error) {
  if (NameError(name, error)) return nullptr;
  {
    // The check and the load share one lock, so no other thread can clear the version in between.
    // The block ends before StoreAndLoad, which locks the mutex again.
    std::lock_guard lock(mutex_);
    if (CheckedLocked(name, hash)) return LoadLocked(name, hash, error);
  }
  auto bytes = ReadFile(file);
  if (!bytes) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  return StoreAndLoad(name, hash, std::move(*bytes), error);
}

std::unique_ptr<BundleCache::Request> BundleCache::LoadAsync(const std::string& name,
                                                             const BundleHash& hash) {
  auto r = std::make_unique<Request>();
  // The work holds a plain pointer to this cache, which must outlive it; name and hash are copied
  // because the caller's may be gone by then.
  r->future_ = StartWork([this, name, hash] {
    std::string error;
    auto b = Load(name, hash, error);
    return std::make_pair(std::move(b), std::move(error));
  });
  return r;
}

std::unique_ptr<BundleCache::Request> BundleCache::LoadFromFileAsync(const fs::path& file,
                                                                     const std::string& name,
                                                                     const BundleHash& hash) {
  auto r = std::make_unique<Request>();
  r->future_ = StartWork([this, file, name, hash] {
    std::string error;
    auto b = LoadFromFile(file, name, hash, error);
    return std::make_pair(std::move(b), std::move(error));
  });
  return r;
}

bool BundleCache::Request::done() const {
  // settled_ is tested first because get() leaves the future without a state, and waiting on it
  // after that is undefined.
  return settled_ || future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void BundleCache::Request::Settle() {
  // A future gives its result once, so bundle() and error() both come through here and whichever
  // is first stores the pair for both.
  if (settled_) return;
  auto [b, e] = future_.get();
  bundle_ = std::move(b);
  error_ = std::move(e);
  settled_ = true;
}

std::shared_ptr<Bundle> BundleCache::Request::bundle() {
  if (!done()) return nullptr;
  Settle();
  return bundle_;
}

const std::string& BundleCache::Request::error() {
  // Static, so the returned reference stays valid. An empty text can therefore mean pending as
  // well as success; done() tells them apart.
  static const std::string kPending;
  if (!done()) return kPending;
  Settle();
  return error_;
}

}  // namespace engine
