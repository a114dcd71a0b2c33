#pragma once
// PacketManager: runs general packets strictly one after another and tells listeners when the
// line becomes busy (true, once per packet started) and idle (false, after the last one).

#include <deque>
#include <memory>

#include "client/content/based_packet.h"
#include "client/core/multicast.h"
#include "client/core/singleton.h"

namespace Fablemint {

class PacketManager : public Vantor::SingletonGameObject<PacketManager> {
 public:
  using OnConnectHandler = std::function<void(bool)>;

  void AddPacket(std::shared_ptr<BasedPacket> packet);
  static int AddOnConnect(OnConnectHandler handler) { return OnConnect().Add(std::move(handler)); }
  static void RemoveOnConnect(int id) { OnConnect().Remove(id); }
  static Vantor::Multicast<bool>& OnConnect();

  [[nodiscard]] std::size_t queued() const { return m_Queue.size(); }
  [[nodiscard]] bool downloading() const { return m_IsDownloading; }

  void Update() override;
  void DisposeObject() override;

 private:
  void Finished();

  std::deque<std::shared_ptr<BasedPacket>> m_Queue;
  bool m_IsDownloading = false;
};

}  // namespace Fablemint
