#pragma once
// The managers whose connections the wait indicator follows (downloads, the backend, the store,
// ads, packets). Each registers, when the program starts, how to attach a connect/disconnect
// callback to itself and how to detach it again, so the indicator needs no knowledge of them.
//
//   VT_PROGRESS_SOURCE("DownloadManager",
//       [](std::function<void(bool)> f) { DownloadManager::Instance().SetConnectCallback(std::move(f)); },
//       [] { if (DownloadManager::HasInstance()) DownloadManager::Instance().SetConnectCallback(nullptr); })

#include <functional>
#include <string>
#include <vector>

namespace Vantor {

class ProgressSources {
 public:
  using Callback = std::function<void(bool connected)>;
  using Attach = std::function<void(Callback)>;
  using Detach = std::function<void()>;

  static void Add(std::string name, Attach attach, Detach detach);
  static void Remove(const std::string& name);
  // Attaches `callback` to every source, or to the one named.
  static void AttachAll(const Callback& callback);
  static bool AttachOne(const std::string& name, const Callback& callback);
  static void DetachAll();
  static bool DetachOne(const std::string& name);
  [[nodiscard]] static std::vector<std::string> Names();
};

}  // namespace Vantor

#define VT_PROGRESS_CONCAT2(a, b) a##b
#define VT_PROGRESS_CONCAT(a, b) VT_PROGRESS_CONCAT2(a, b)
#define VT_PROGRESS_SOURCE(Name, Attach, Detach)                             \
  namespace {                                                               \
  [[maybe_unused]] const bool VT_PROGRESS_CONCAT(vt_progress_, __COUNTER__) = \
      (::Vantor::ProgressSources::Add(Name, Attach, Detach), true);         \
  }
