/*
 * Update starts the packet at the front of the queue and leaves it there while it runs. Finished,
 * which RunPacket also calls when the packet's task ends with an exception, removes and disposes
 * it. In between, m_bDownloading keeps a second packet from starting.
 */
#include "client/content/download_manager.h"

#include "platform/app/frame_demand.h"

#include "client/content/packet_run.h"

namespace Vantor {

void DownloadManager::AddPacket(std::shared_ptr<DownloadBasedPacket> packet) {
  if (packet) m_Queue.push_back(std::move(packet));
  engine::FrameDemand::NextFrame();  // the queue starts from the next frame's update
}

void DownloadManager::Update() {
  if (m_bDownloading || m_Queue.empty()) return;
  m_bDownloading = true;
  Tell(true);
  auto head = m_Queue.front();
  engine::Ref<DownloadManager> self(this);
  StartTask(RunPacket(
      "download " + head->GetPath(), [head](std::function<void()> done) { return head->Execute(std::move(done)); },
      [self] {
        if (DownloadManager* m = self.get()) m->Finished();
      }));
}

void DownloadManager::Finished() {
  bool keepBusy = false;
  if (!m_Queue.empty()) {
    auto head = m_Queue.front();
    m_Queue.pop_front();
    // If the last packet is a text packet with this flag set, Tell(false) is skipped and the
    // listener goes on showing busy.
    if (auto* text = dynamic_cast<DownloadTextPacket*>(head.get())) keepBusy = text->IsDoNotHideProgress();
    head->DisposePacket();
  }
  if (m_Queue.empty() && !keepBusy) Tell(false);
  m_bDownloading = false;
}

void DownloadManager::DisposeObject() {
  Tell(false);
  m_Connected = nullptr;
  // Tasks stop before the packets are disposed, because a running Execute still uses its packet's
  // members.
  StopAllTasks();
  for (auto& p : m_Queue) p->DisposePacket();
  m_Queue.clear();
  m_bDownloading = false;
  SingletonGameObject::DisposeObject();
}

}  // namespace Vantor
