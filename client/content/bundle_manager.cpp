/*
 * Brings a content version's bundles into memory in two stages. A description names the manifest,
 * the manifest's entries are sorted into a download queue and a load queue, and the result
 * callback tells the caller how much is missing. The caller then starts the queues, and each
 * finished bundle lands in the map that asset lookups read. Initialization must come before the
 * requests, because the addresses and the version folder are built from its values. A run number
 * shared by the callbacks lets results of an abandoned run be dropped.
 */
#include "client/content/bundle_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "client/content/download_manager.h"
#include "platform/app/device.h"
#include "platform/bundles/bundle_cache.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"
#include "platform/log/log.h"
#include "platform/net/builtin_read.h"
#include "platform/storage/folders.h"

namespace Vantor::Bundle {

namespace fs = std::filesystem;

std::string FormatMegabytes(double megabytes, const std::string& language) {
  static const char* kCommaLanguages[] = {"German",  "French",     "Spanish", "Italian", "Portuguese", "Russian",
                                          "Dutch",   "Turkish",    "Polish",  "Indonesian", "Vietnamese", "Czech",
                                          "Swedish", "Norwegian", "Danish",  "Finnish", "Ukrainian", "Romanian"};
  // Two decimals with a point first, then swapped for the listed languages: 1.5 gives "1.50", and
  // "1,50" for German.
  std::string text = fmt::format("{:.2f}", megabytes);
  for (const char* l : kCommaLanguages) {
    if (language == l) {
      std::replace(text.begin(), text.end(), '.', ',');
      break;
    }
  }
  return text;
}

fs::path BundleManager::VersionFolder(int version) { return engine::Folders::persistentData() / std::to_string(version); }

void BundleManager::Awake() { BundleAssets::Register(this); }
void BundleManager::OnDestroy() { BundleAssets::Unregister(this); }

void BundleManager::Initialization(std::string uri, int version) {
  // File names are appended directly to the address, so it must end in a slash. An empty address
  // stays empty.
  if (!uri.empty() && uri.back() != '/') uri.push_back('/');
  m_sURI = std::move(uri);
  m_nBundleVersion = version;
}

void BundleManager::Report(kRESULT_TYPE type) {
  if (m_ResultAction) m_ResultAction(type);
}

void BundleManager::Fail() {
  // The callback is moved out and the run number raised before the call, so a callback that starts
  // a new request at once keeps its own callback and gets the new number.
  auto action = std::move(m_ResultAction);
  m_ResultAction = nullptr;
  ++m_nRun;  // packets of this run that are still under way report to nobody
  if (action) action(kRESULT_TYPE::Error);
}

bool BundleManager::ReadDescription(const std::string& text) {
  std::string error;
  auto d = engine::BundleDescription::Parse(text, error);
  // ReqManifest parses the hash again and dereferences it unchecked, so a description without a
  // usable one has to stop here. The stored data is untouched on failure.
  if (!d || d->manifestName.empty() || !d->manifestHash()) {
    engine::LogError("bundle description unusable: {}", d ? "no manifest name or hash" : error);
    return false;
  }
  m_BundleData.MANIFEST_NAME = d->manifestName;
  m_BundleData.HASH = d->hash;
  m_BundleData.BUNDLE_SIZE = d->bundleSizes;
  m_BundleData.TOTAL_SIZE = d->totalSize;
  return true;
}

void BundleManager::ReqBundleDataFromServer(const std::string& fileName, ResultAction result) {
  m_ResultAction = std::move(result);
  engine::Ref<BundleManager> self(this);
  // The number at the time of the request is compared when the answer arrives; after Fail or
  // DisposeObject they differ and the answer is ignored. The reference covers a manager that no
  // longer exists.
  const int run = m_nRun;
  auto packet = std::make_shared<DownloadFilePacket>(
      [self, run](const std::string& error, const std::vector<std::uint8_t>& bytes) {
        BundleManager* m = self.get();
        if (m == nullptr || run != m->m_nRun) return;
        if (!error.empty()) {
          engine::LogError("bundle description: {}", error);
          m->Fail();
          return;
        }
        if (!m->ReadDescription(std::string(bytes.begin(), bytes.end()))) {
          m->Fail();
          return;
        }
        m->ReqManifest(true);
      });
  packet->SetPath(m_sURI + fileName);
  DownloadManager::Instance().AddPacket(packet);
}

void BundleManager::ReqBundleDataFromLocal(const std::string& fileName, ResultAction result) {
  m_ResultAction = std::move(result);
  StartTask(ReadLocalDescription(fileName));
}

engine::Task BundleManager::ReadLocalDescription(std::string fileName) {
  auto read = std::make_shared<engine::BuiltinRead>(fileName);
  // A polling loop rather than Until with a capturing lambda: g++ 12 destroys such a lambda's
  // captures twice inside a coroutine, which freed the read here.
  while (!read->done()) co_await engine::NextFrame();
  std::string text = read->bytes().value_or("");
  if (text.empty()) {
    const std::string why = read->error();
    engine::LogError("bundle description {} is empty or missing{}", read->address(),
                     why.empty() ? "" : ": " + why);
    Report(kRESULT_TYPE::Error);
    co_return;
  }
  if (!ReadDescription(text)) {
    Fail();
    co_return;
  }
  ReqManifest(false);
}

void BundleManager::ReqManifest(bool fromServer) {
  const std::string address = m_sURI + m_BundleData.MANIFEST_NAME;
  std::error_code ec;
  fs::create_directories(VersionFolder(m_nBundleVersion), ec);
  // Leaves a small file named after the manifest, holding its address, in the version's folder.
  // ClearCache removes it together with that folder.
  std::ofstream(VersionFolder(m_nBundleVersion) / m_BundleData.MANIFEST_NAME, std::ios::trunc) << address;

  auto packet = std::make_shared<DownloadBundlePacket>(m_BundleData.MANIFEST_NAME, BundleResult(true));
  packet->SetPath(address);
  packet->SetHash(*engine::BundleHash::Parse(m_BundleData.HASH));
  // This class unloads bundles itself: the manifest's once it is read, the others when they are
  // replaced or disposed of.
  packet->SetBundleAutoRelease(false);
  if (fromServer) {
    DownloadManager::Instance().AddPacket(packet);
  } else {
    // The packet is kept alive by the task that runs it.
    StartTask([](std::shared_ptr<DownloadBundlePacket> p) -> engine::Task {
      co_await p->Execute(p->TakeResultCallback(), nullptr);
    }(packet));
  }
}

BundlePacketBase::ResultCallback BundleManager::BundleResult(bool manifest) {
  engine::Ref<BundleManager> self(this);
  const int run = m_nRun;
  return [self, run, manifest](bool error, const std::string& name, std::shared_ptr<engine::Bundle> bundle) {
    BundleManager* m = self.get();
    if (m == nullptr || run != m->m_nRun) {
      // A late bundle never enters the map, so it is unloaded here instead.
      if (bundle) bundle->Unload(true);
      return;
    }
    if (manifest) {
      m->ResManifest(error, bundle);
    } else {
      m->ResBundleDownload(error, name, bundle);
    }
  };
}

void BundleManager::ResManifest(bool error, const std::shared_ptr<engine::Bundle>& bundle) {
  // Null covers both a failed transfer and a bundle that holds no manifest asset.
  auto manifest = (!error && bundle) ? bundle->Load<engine::BundleManifest>(engine::kManifestAssetName) : nullptr;
  if (!manifest) {
    engine::LogError("bundle manifest {} could not be read", m_BundleData.MANIFEST_NAME);
    if (bundle) bundle->Unload(true);
    Fail();
    return;
  }
  auto& cache = engine::BundleCache::Shared();
  for (const auto& entry : manifest->entries()) {
    // The lookup takes name and hash together, so a bundle whose content hash changed counts as
    // not cached and goes to the download queue.
    const bool cached = cache.IsVersionCached(entry.name, entry.hash);
    std::shared_ptr<BundlePacketBase> packet;
    if (cached) {
      packet = std::make_shared<AssetBundleLoadPacket>(entry.name, BundleResult(false));
    } else {
      packet = std::make_shared<DownloadBundlePacket>(entry.name, BundleResult(false));
    }
    packet->SetPath(m_sURI + entry.name);
    packet->SetHash(entry.hash);
    packet->SetBundleAutoRelease(false);
    (cached ? m_LoadPacket : m_DownloadPacket).push_back(std::move(packet));
  }
  // Counted before the unload, so nothing reads the manifest afterwards.
  const std::size_t listed = manifest->entries().size();
  bundle->Unload(true);
  // With 10 bundles listed, 0 to download reports None, 10 NeedToAll and 3 NeedToPart. An empty
  // manifest also reports None, because this test comes first. Cached bundles still wait in the
  // load queue in each case.
  if (m_DownloadPacket.empty()) {
    Report(kRESULT_TYPE::None);
  } else if (m_DownloadPacket.size() == listed) {
    Report(kRESULT_TYPE::NeedToAll);
  } else {
    Report(kRESULT_TYPE::NeedToPart);
  }
}

void BundleManager::ResBundleDownload(bool error, const std::string& bundleName,
                                      const std::shared_ptr<engine::Bundle>& bundle) {
  if (error || !bundle) {
    // Dropping the cached versions makes the next manifest check queue this bundle for download
    // rather than load the same copy again.
    const bool removed = engine::BundleCache::Shared().ClearAllCachedVersions(bundleName);
    engine::LogError("bundle {} failed; its cached versions {}", bundleName,
                     removed ? "were removed" : "could not be removed");
    Fail();
    return;
  }
  // A different bundle under the same name is unloaded before it is replaced; the same object
  // arriving twice must stay open.
  if (auto old = m_DicBundle.find(bundleName); old != m_DicBundle.end() && old->second != bundle) {
    old->second->Unload(true);
  }
  m_DicBundle[bundleName] = bundle;
  // Report keeps the callback, so it fires once for each bundle stored.
  Report(kRESULT_TYPE::ProceedToTheNext);
}

// Sums only packets still queued, so ask before starting the download. A bundle without a listed
// size counts as 0; 5242880 bytes give 5.0.
double BundleManager::GetDownloadSize() const {
  double bytes = 0;
  for (const auto& p : m_DownloadPacket) {
    auto it = m_BundleData.BUNDLE_SIZE.find(p->GetBundleName());
    if (it != m_BundleData.BUNDLE_SIZE.end()) bytes += it->second;
  }
  return bytes / 1048576.0;
}

std::string BundleManager::GetDownloadSizeToString() const {
  return FormatMegabytes(GetDownloadSize(), engine::Device::info().systemLanguage);
}

// Hands the whole queue over at once, so the packet count is 0 as soon as this returns. Cached
// versions of each bundle are cleared before its download is queued.
void BundleManager::ReqBundleDownloadFromServer(ProgressCallback progress) {
  auto& cache = engine::BundleCache::Shared();
  while (!m_DownloadPacket.empty()) {
    auto p = std::move(m_DownloadPacket.front());
    m_DownloadPacket.pop_front();
    p->SetProgressCallback(progress);
    cache.ClearAllCachedVersions(p->GetBundleName());
    DownloadManager::Instance().AddPacket(std::move(p));
  }
}

// These bundles were found in the cache, so unlike the downloads their cached versions must not be
// cleared.
void BundleManager::ReqBundleLoadFromServer(ProgressCallback progress) {
  while (!m_LoadPacket.empty()) {
    auto p = std::move(m_LoadPacket.front());
    m_LoadPacket.pop_front();
    p->SetProgressCallback(progress);
    DownloadManager::Instance().AddPacket(std::move(p));
  }
}

void BundleManager::ReqBundleDownloadFromLocal(ProgressCallback progress) {
  if (!m_DownloadPacket.empty()) StartTask(RunLocal(&m_DownloadPacket, std::move(progress)));
}

void BundleManager::ReqBundleLoadFromLocal(ProgressCallback progress) {
  if (!m_LoadPacket.empty()) StartTask(RunLocal(&m_LoadPacket, std::move(progress)));
}

// Runs the packets one after another, outside DownloadManager. The run number is checked before
// each, so a failure or a dispose during one packet keeps the rest from starting. The queue is a
// member of this object, which has to outlive the task.
engine::Task BundleManager::RunLocal(std::deque<std::shared_ptr<BundlePacketBase>>* queue, ProgressCallback progress) {
  const int run = m_nRun;
  while (!queue->empty() && run == m_nRun) {
    auto p = std::move(queue->front());
    queue->pop_front();
    co_await p->Execute(p->TakeResultCallback(), progress);
  }
}

bool BundleManager::HasBundle(kBUNDLE bundle) const { return m_DicBundle.count(BundleName(bundle)) != 0; }

std::shared_ptr<const engine::Asset> BundleManager::LoadAsset(std::string_view bundle, std::string_view asset,
                                                              engine::AssetKind kind) {
  auto it = m_DicBundle.find(bundle);
  return it == m_DicBundle.end() ? nullptr : it->second->LoadAsset(asset, kind);
}

void BundleManager::ClearCache(int version) {
  // Version 0 is ignored. Errors while deleting go into the error code and are not reported.
  if (version == 0) return;
  std::error_code ec;
  auto folder = VersionFolder(version);
  if (fs::is_directory(folder, ec)) fs::remove_all(folder, ec);
}

// Reaches only packets still queued; those already handed over are cut off by the run number
// instead.
void BundleManager::DisposePacket() {
  for (auto* queue : {&m_DownloadPacket, &m_LoadPacket}) {
    for (auto& p : *queue) p->DisposePacket();
    queue->clear();
  }
}

void BundleManager::DisposeBundle() {
  for (auto& [name, bundle] : m_DicBundle) bundle->Unload(true);
  m_DicBundle.clear();
}

void BundleManager::DisposeObject() {
  // Raised first, so packets still under way find a different number and cannot refill the map
  // emptied below.
  ++m_nRun;
  m_BundleData = {};
  m_ResultAction = nullptr;
  DisposePacket();
  DisposeBundle();
  BundleAssets::Unregister(this);
  SingletonGameObject::DisposeObject();
}

}  // namespace Vantor::Bundle
