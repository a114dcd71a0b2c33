#pragma once
// DownloadManager: runs download packets one at a time in the order they were added, and tells
// its one listener when the line becomes busy and idle.

#include <deque>
#include <functional>
#include <memory>

#include "client/content/download_packets.h"
#include "client/core/singleton.h"

namespace Vantor {

class DownloadManager : public SingletonGameObject<DownloadManager> {
 public:
  using OnConnected = std::function<void(bool)>;

  void AddPacket(std::shared_ptr<DownloadBasedPacket> packet);
  void SetOnConnected(OnConnected listener) { m_Connected = std::move(listener); }
  [[nodiscard]] std::size_t queued() const { return m_Queue.size(); }
  [[nodiscard]] bool downloading() const { return m_bDownloading; }

  void Update() override;
  void DisposeObject() override;

 private:
  void Tell(bool busy) {
    if (m_Connected) m_Connected(busy);
  }
  void Finished();

  std::deque<std::shared_ptr<DownloadBasedPacket>> m_Queue;
  bool m_bDownloading = false;
  OnConnected m_Connected;
};

}  // namespace Vantor
