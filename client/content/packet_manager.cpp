/*
 * Update starts the front packet, and Finished disposes it and frees the line for a later Update,
 * also after a packet that threw. The listeners sit in a static list, so they can be added before
 * a manager exists.
 */
#include "client/content/packet_manager.h"

#include "platform/app/frame_demand.h"

#include "client/content/packet_run.h"

namespace Fablemint {

Vantor::Multicast<bool>& PacketManager::OnConnect() {
  static Vantor::Multicast<bool> listeners;
  return listeners;
}

void PacketManager::AddPacket(std::shared_ptr<BasedPacket> packet) {
  if (packet) m_Queue.push_back(std::move(packet));
  engine::FrameDemand::NextFrame();  // the queue starts from the next frame's update
}

void PacketManager::Update() {
  if (m_IsDownloading || m_Queue.empty()) return;
  m_IsDownloading = true;
  OnConnect().Invoke(true);
  auto head = m_Queue.front();
  engine::Ref<PacketManager> self(this);
  StartTask(Vantor::RunPacket(
      "packet " + head->GetPath(), [head](std::function<void()> done) { return head->Execute(std::move(done)); },
      [self] {
        if (PacketManager* m = self.get()) m->Finished();
      }));
}

void PacketManager::Finished() {
  if (!m_Queue.empty()) {
    auto head = m_Queue.front();
    m_Queue.pop_front();
    head->DisposePacket();
  }
  // Listeners hear this while m_IsDownloading is still set, so an Update called from a handler
  // starts nothing.
  if (m_Queue.empty()) OnConnect().Invoke(false);
  m_IsDownloading = false;
}

void PacketManager::DisposeObject() {
  OnConnect().Invoke(false);
  // Cleared after the last false, so listeners still hear it; a later manager needs them added
  // again.
  OnConnect().Clear();
  StopAllTasks();
  for (auto& p : m_Queue) p->DisposePacket();
  m_Queue.clear();
  m_IsDownloading = false;
  SingletonGameObject::DisposeObject();
}

}  // namespace Fablemint
