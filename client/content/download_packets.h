#pragma once
// Download packets: one transfer each of a file, a text or an asset bundle, run one at a time by
// DownloadManager (or, for bundles of the built-in file folder, by the bundle manager itself).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/hash.h"
#include "platform/scene/task.h"

namespace Vantor {

// How many packets are waiting on work off the main thread (a bundle check or load).
int PacketsWaitingOnWork();

class DownloadBasedPacket {
 public:
  using OnProgresCallback = std::function<void(float)>;
  virtual ~DownloadBasedPacket() = default;

  virtual engine::Task Execute(std::function<void()> completion) = 0;
  virtual void DisposePacket() { m_ProgressCallback = nullptr; }

  void SetProgressCallback(OnProgresCallback callback) { m_ProgressCallback = std::move(callback); }
  void SetPath(std::string path) { m_sPath = std::move(path); }
  [[nodiscard]] const std::string& GetPath() const { return m_sPath; }
  void InvokeProgress(float progress) {
    if (m_ProgressCallback) m_ProgressCallback(progress);
  }

 protected:
  std::string m_sPath;
  OnProgresCallback m_ProgressCallback;
};

// GET of the path; the result is (error text, bytes).
class DownloadFilePacket : public DownloadBasedPacket {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::vector<std::uint8_t>& bytes)>;
  explicit DownloadFilePacket(ResultCallback result = {}) : m_ResultCallback(std::move(result)) {}
  engine::Task Execute(std::function<void()> completion) override;
  void DisposePacket() override;

 private:
  ResultCallback m_ResultCallback;
};

// POST of a form; the result is (error text, text).
class DownloadTextPacket : public DownloadBasedPacket {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::string& text)>;
  explicit DownloadTextPacket(ResultCallback result = {}) : m_ResultCallback(std::move(result)) {}
  void AddParameter(std::string key, std::string value) { m_Form.emplace_back(std::move(key), std::move(value)); }
  void SetDoNotHideProgress(bool value) { m_IsDoNotHideProgress = value; }
  [[nodiscard]] bool IsDoNotHideProgress() const { return m_IsDoNotHideProgress; }
  engine::Task Execute(std::function<void()> completion) override;
  void DisposePacket() override;

 private:
  ResultCallback m_ResultCallback;
  std::vector<std::pair<std::string, std::string>> m_Form;
  bool m_IsDoNotHideProgress = false;
};

// GET with request headers; the result is (error text, text).
class WWWGetPacket : public DownloadBasedPacket {
 public:
  using ResultCallback = std::function<void(const std::string& error, const std::string& text)>;
  explicit WWWGetPacket(ResultCallback result = {}) : m_ResultCallback(std::move(result)) {}
  void AddHeader(std::string key, std::string value) { m_DicOfHeader[std::move(key)] = std::move(value); }
  engine::Task Execute(std::function<void()> completion) override;
  void DisposePacket() override;

 private:
  ResultCallback m_ResultCallback;
  std::map<std::string, std::string> m_DicOfHeader;
};

// The two bundle packets share their fields and the built-in-file form.
class BundlePacketBase : public DownloadBasedPacket {
 public:
  // (error flag, bundle name, bundle or none)
  using ResultCallback =
      std::function<void(bool error, const std::string& bundleName, std::shared_ptr<engine::Bundle> bundle)>;

  BundlePacketBase(std::string bundleName, ResultCallback result)
      : m_ResultCallback(std::move(result)), m_sBundleName(std::move(bundleName)) {}

  void SetCRC(std::uint32_t crc) { m_uCRC = crc; }
  void SetHash(const engine::BundleHash& hash) { m_Hash = hash; }
  void SetBundleAutoRelease(bool value) { m_bAutoRelease = value; }
  void SetResultCallback(ResultCallback result) { m_ResultCallback = std::move(result); }
  [[nodiscard]] const std::string& GetBundleName() const { return m_sBundleName; }
  [[nodiscard]] const engine::BundleHash& GetHash() const { return m_Hash; }
  // The result callback given at construction, for running the built-in-file form with it.
  ResultCallback TakeResultCallback() { return std::exchange(m_ResultCallback, nullptr); }

  // The bundle from the app's built-in file folder, kept in the cache under (name, hash). The
  // progress callback is used by DownloadBundlePacket only.
  engine::Task Execute(ResultCallback result, OnProgresCallback progress);
  using DownloadBasedPacket::Execute;
  void DisposePacket() override;

 protected:
  void Report(bool error, std::shared_ptr<engine::Bundle> bundle) {
    if (m_ResultCallback) m_ResultCallback(error, m_sBundleName, std::move(bundle));
  }
  [[nodiscard]] virtual bool ReportsLocalProgress() const = 0;

  ResultCallback m_ResultCallback;
  std::string m_sBundleName;
  std::uint32_t m_uCRC = 0;
  engine::BundleHash m_Hash;
  bool m_bAutoRelease = true;
};

// A bundle that is not in the cache yet: fetched from the content server at the path.
class DownloadBundlePacket : public BundlePacketBase {
 public:
  using BundlePacketBase::BundlePacketBase;
  engine::Task Execute(std::function<void()> completion) override;
  using BundlePacketBase::Execute;

 protected:
  [[nodiscard]] bool ReportsLocalProgress() const override { return true; }
};

// A bundle that is in the cache already (fetched from the path should it have gone since).
class AssetBundleLoadPacket : public BundlePacketBase {
 public:
  using BundlePacketBase::BundlePacketBase;
  engine::Task Execute(std::function<void()> completion) override;
  using BundlePacketBase::Execute;

 protected:
  [[nodiscard]] bool ReportsLocalProgress() const override { return false; }
};

}  // namespace Vantor
