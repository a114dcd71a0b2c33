/*
 * Carries one bundle from the cache, a local file or the network to a loaded Bundle, without
 * blocking its caller while it waits. A factory picks the route and fills a shared State; after
 * that, control moves only when a getter calls Poll, which looks at the cache's own request or at
 * the future of the store worker and moves a finished result into the State. The fetch callbacks
 * hold the State too, so a late answer still finds valid memory.
 */
#include "platform/bundles/bundle_request.h"

#include <future>
#include <mutex>

#include "platform/app/start_work.h"
#include "platform/bundles/deflate.h"
#include "platform/bundles/manifest.h"

namespace engine {

struct BundleRequest::State {
  // Borrowed, so the cache must outlive the request and a store started by it.
  BundleCache* cache = nullptr;
  std::string name;
  BundleHash hash;
  std::uint32_t crc = 0;
  bool network = false;
  bool abandoned = false;  // the owner went away before the fetch answered
  float fetched = 0;       // 0..1 of the transfer
  std::unique_ptr<BundleCache::Request> work;
  // Valid only between the start of the store and the Poll that takes its result.
  std::future<std::pair<std::shared_ptr<Bundle>, std::string>> storing;
  bool done = false;
  std::shared_ptr<Bundle> bundle;
  std::string error;

  // Ends the request whichever route it took. A missing bundle always gets a non-empty error text,
  // so callers can tell failure by error() alone.
  void Finish(std::shared_ptr<Bundle> b, std::string e) {
    bundle = std::move(b);
    error = std::move(e);
    if (!bundle && error.empty()) error = "bundle " + name + " could not be loaded";
    done = true;
  }

  // Moves what the workers finished into the state; main thread.
  void Poll() {
    // Once done, the result is fixed and later polls cost nothing.
    if (done) return;
    if (work && work->done()) {
      auto b = work->bundle();
      Finish(b, b ? std::string() : work->error());
      work.reset();
    } else if (storing.valid() && storing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      // The zero wait above keeps a frame from blocking; get() then empties the future, so this
      // branch runs once.
      auto [b, e] = storing.get();
      Finish(std::move(b), std::move(e));
    }
  }
};

std::unique_ptr<BundleRequest> BundleRequest::FromServer(BundleCache& cache, const BundleFetch& fetch,
                                                         const std::string& url, const std::string& name,
                                                         const BundleHash& hash, std::uint32_t crc) {
  auto s = std::make_shared<State>();
  s->cache = &cache;
  s->name = name;
  s->hash = hash;
  s->crc = crc;
  if (!IsSafeBundleName(name)) {
    // An unusable name is finished at once, before the cache or the network sees it.
    s->Finish(nullptr, "\"" + name + "\" is not a usable bundle name");
  } else if (cache.IsVersionCached(name, hash)) {
    s->work = cache.LoadAsync(name, hash);
  } else {
    s->network = true;
    // The fetch may answer after the request is gone; the state outlives it through the callbacks.
    fetch(
        url, [s](std::uint64_t got, std::uint64_t total) {
          // A total of 0 means the length is unknown; the share then stays 0 until the body has
          // come.
          if (total > 0) s->fetched = static_cast<float>(static_cast<double>(got) / static_cast<double>(total));
        },
        [s, url](FetchResult r) {
          // An answer that comes after the owner left must not start a store, as the cache may be
          // gone by then.
          if (s->abandoned || s->done) return;
          s->fetched = 1;
          if (!r.ok) {
            s->Finish(nullptr, "cannot fetch " + url + ": " + (r.error.empty() ? "no answer" : r.error));
            return;
          }
          // The worker gets copies, not the state, which owns the worker's future.
          s->storing = StartWork([cache = s->cache, name = s->name, hash = s->hash,
                                                       crc = s->crc, body = std::move(r.body)]() {
            std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
            std::string error;
            // A crc of 0 means none was given. The check comes before the store, so a mismatching
            // body never reaches the cache.
            if (crc != 0 && Crc32(bytes) != crc) {
              return std::make_pair(std::shared_ptr<Bundle>(), "bundle " + name + " does not match its CRC");
            }
            auto b = cache->StoreAndLoad(name, hash, {bytes.begin(), bytes.end()}, error);
            return std::make_pair(std::move(b), error);
          });
        });
  }
  return std::unique_ptr<BundleRequest>(new BundleRequest(std::move(s)));
}

std::unique_ptr<BundleRequest> BundleRequest::FromFile(BundleCache& cache, const std::filesystem::path& file,
                                                       const std::string& name, const BundleHash& hash) {
  auto s = std::make_shared<State>();
  s->cache = &cache;
  s->name = name;
  s->hash = hash;
  s->work = cache.LoadFromFileAsync(file, name, hash);
  return std::unique_ptr<BundleRequest>(new BundleRequest(std::move(s)));
}

BundleRequest::~BundleRequest() {
  state_->abandoned = true;
  // A store in progress finishes on its worker; waiting here keeps the cache from being used
  // after its owner may have gone.
  if (state_->storing.valid()) state_->storing.wait();
}

bool BundleRequest::isDone() const {
  state_->Poll();
  return state_->done;
}

float BundleRequest::progress() const {
  state_->Poll();
  if (state_->done) return 1;
  // The transfer fills the first nine tenths and the store the rest: 50 of 200 bytes gives 0.9 *
  // 0.25 = 0.225. Without the network it stays 0 until done.
  return state_->network ? 0.9F * state_->fetched : 0;
}

const std::string& BundleRequest::error() const {
  state_->Poll();
  return state_->error;
}

std::shared_ptr<Bundle> BundleRequest::bundle() const {
  state_->Poll();
  return state_->bundle;
}

bool BundleRequest::usedNetwork() const { return state_->network; }
const std::string& BundleRequest::name() const { return state_->name; }

}  // namespace engine
