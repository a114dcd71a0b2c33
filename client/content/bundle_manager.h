#pragma once
// BundleManager: finds out which bundles a content version consists of, fetches or loads each
// (from the content server, or from the built-in file folder), keeps every loaded bundle by name
// and hands their assets to the resource manager.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/content/asset_bundle_data.h"
#include "client/content/download_packets.h"
#include "client/core/bundle_assets.h"
#include "client/core/singleton.h"

namespace Vantor::Bundle {

class BundleManager : public SingletonGameObject<BundleManager>, public BundleAssets {
 public:
  enum class kRESULT_TYPE { None = 0, NeedToAll = 1, NeedToPart = 2, ProceedToTheNext = 3, Error = 4 };
  using ResultAction = std::function<void(kRESULT_TYPE)>;
  using ProgressCallback = std::function<void(float)>;

  using VtObject::Initialization;
  void Initialization(std::string uri, int version);

  void ReqBundleDataFromServer(const std::string& fileName, ResultAction result);
  void ReqBundleDataFromLocal(const std::string& fileName, ResultAction result);

  [[nodiscard]] int GetDownloadPacketCount() const { return static_cast<int>(m_DownloadPacket.size()); }
  [[nodiscard]] int GetLoadPacketCount() const { return static_cast<int>(m_LoadPacket.size()); }
  [[nodiscard]] double GetDownloadSize() const;
  [[nodiscard]] std::string GetDownloadSizeToString() const;

  void ReqBundleDownloadFromServer(ProgressCallback progress);
  void ReqBundleLoadFromServer(ProgressCallback progress);
  void ReqBundleDownloadFromLocal(ProgressCallback progress);
  void ReqBundleLoadFromLocal(ProgressCallback progress);

  [[nodiscard]] bool HasBundle(kBUNDLE bundle) const;
  template <class T>
  std::shared_ptr<const T> LoadBundleObject(const std::string& bundleName, const std::string& assetName) {
    auto it = m_DicBundle.find(bundleName);
    return it == m_DicBundle.end() ? nullptr : it->second->Load<T>(assetName);
  }
  std::shared_ptr<const engine::Asset> LoadAsset(std::string_view bundle, std::string_view asset,
                                                 engine::AssetKind kind) override;

  void ClearCache(int version);
  void DisposePacket();
  void DisposeBundle();
  void DisposeObject() override;

  [[nodiscard]] const std::string& uri() const { return m_sURI; }
  [[nodiscard]] const ASSET_BUNDLE_DATA& bundleData() const { return m_BundleData; }
  // The folder of one content version in the persistent data folder.
  static std::filesystem::path VersionFolder(int version);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Report(kRESULT_TYPE type);
  void Fail();
  bool ReadDescription(const std::string& text);
  void ReqManifest(bool fromServer);
  void ResManifest(bool error, const std::shared_ptr<engine::Bundle>& manifest);
  void ResBundleDownload(bool error, const std::string& bundleName, const std::shared_ptr<engine::Bundle>& bundle);
  BundlePacketBase::ResultCallback BundleResult(bool manifest);
  engine::Task ReadLocalDescription(std::string fileName);
  engine::Task RunLocal(std::deque<std::shared_ptr<BundlePacketBase>>* queue, ProgressCallback progress);

  std::string m_sURI;
  int m_nBundleVersion = 0;
  ASSET_BUNDLE_DATA m_BundleData;
  ResultAction m_ResultAction;
  std::deque<std::shared_ptr<BundlePacketBase>> m_DownloadPacket;
  std::deque<std::shared_ptr<BundlePacketBase>> m_LoadPacket;
  std::map<std::string, std::shared_ptr<engine::Bundle>, std::less<>> m_DicBundle;
  // Results of packets started before an error or a dispose belong to an abandoned run.
  int m_nRun = 0;
};

// "{0:f2}" with the decimal separator of the device's language.
std::string FormatMegabytes(double megabytes, const std::string& language);

}  // namespace Vantor::Bundle
