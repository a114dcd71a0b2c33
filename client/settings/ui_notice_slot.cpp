/*
 * Shows one notice as a picture, from the cache if it is there and otherwise by download, and
 * opens its link when touched. UpdateUI starts the work, OnDownload decodes and caches what
 * arrives, and both end in ShowImage, which places the picture and tells UINotice to lay out its
 * column again. m_Packet is held only while a download is awaited.
 */
#include "client/settings/ui_notice_slot.h"

#include "client/bridges/bridge_hooks.h"
#include "client/content/based_packet.h"
#include "client/content/packet_manager.h"
#include "client/core/game_manager.h"
#include "client/net/backend_connection.h"
#include "client/settings/notice_cache.h"
#include "client/settings/ui_notice.h"
#include "client/vn/vn_pictures.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Fablemint::UINoticeSlot, "UINoticeSlot")

namespace Fablemint {

// Returns the address to fetch, or an empty string when there is none. A full web address passes
// unchanged and any other scheme is refused. The rest is a path under contentUrl: leading slashes
// are dropped and none is put back, so "//event/1.png" becomes contentUrl followed by
// "event/1.png", and contentUrl must bring its own final slash.
std::string UINoticeSlot::ImageAddress(const std::string& imagePath, const std::string& contentUrl) {
  if (imagePath.rfind("https://", 0) == 0 || imagePath.rfind("http://", 0) == 0) return imagePath;
  if (imagePath.empty() || imagePath.find("://") != std::string::npos || contentUrl.empty()) return {};
  std::string path = imagePath;
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  return contentUrl + path;
}

void UINoticeSlot::UpdateUI(const Vantor::NoticeData& data) {
  gameObject().SetActive(true);
  m_Data = data;
  if (auto cached = NoticeCache::Read(data.IMAGE_PATH)) {
    ShowImage(std::move(cached));
    return;
  }
  const auto& endpoints = Vantor::BackendConnection::Instance().Endpoints();
  const std::string address = ImageAddress(data.IMAGE_PATH, endpoints ? endpoints->content_url : std::string());
  if (address.empty()) {
    engine::LogWarning("notice: the picture address \"{}\" is not one to fetch", data.IMAGE_PATH);
    return;
  }
  // The download may end after the slot is destroyed; the Ref then tests false and the answer is
  // dropped.
  engine::Ref<UINoticeSlot> self(this);
  m_Packet = std::make_shared<BytesPacket>([self](const std::string& error, const std::vector<std::uint8_t>* bytes) {
    if (self) self->OnDownload(error, bytes);
  });
  m_Packet->SetPath(address);
  PacketManager::Instance().AddPacket(m_Packet);
}

void UINoticeSlot::OnDownload(const std::string& error, const std::vector<std::uint8_t>* bytes) {
  m_Packet.reset();
  // An answer without an error but with no bytes is a failure too. The slot then stays without a
  // picture, and its height of 0 holds back the layout of the slots below.
  if (!error.empty() || bytes == nullptr || bytes->empty()) {
    engine::LogWarning("notice: the picture {} did not come: {}", m_Data.IMAGE_PATH, error.empty() ? "no bytes" : error);
    return;
  }
  std::string why;
  std::shared_ptr<engine::Image> image = engine::Image::Decode(bytes->data(), bytes->size(), why);
  if (image == nullptr) {
    engine::LogWarning("notice: the picture {} does not read: {}", m_Data.IMAGE_PATH, why);
    return;
  }
  ShowImage(image);
  // Written only after a successful decode, so bytes that do not read are not cached and the
  // notice still counts as new.
  NoticeCache::Write(m_Data.IMAGE_PATH, *image);
}

void UINoticeSlot::ShowImage(std::shared_ptr<const engine::Image> image) {
  if (m_Texture == nullptr || image == nullptr) return;
  // The size is read before the image is moved away below. For a height of 400 the centre goes to
  // y -200, so picture and touch area run from 0 down to -400.
  const auto w = static_cast<float>(image->width());
  const auto h = static_cast<float>(image->height());
  Vantor::SetPicture(m_Texture, std::move(image));
  // The picture hangs below the slot's origin, so slots stack downwards.
  m_Texture->transform().localPosition = {0, -h / 2, 0};
  if (m_BoxCollider != nullptr) {
    m_BoxCollider->size = {w, h, 0};
    m_BoxCollider->center = {0, -h / 2, 0};
  }
  Vantor::GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateHeight);
}

// 0 means no picture yet, which UpdateHeight takes as the end of what it can place.
float UINoticeSlot::ImageHeight() const {
  if (m_Texture == nullptr || m_Texture->mainTexture() == nullptr) return 0;
  return static_cast<float>(m_Texture->mainTexture()->height());
}

void UINoticeSlot::OnBtn() {
  if (!m_Data.AOS_URL.empty()) Vantor::OpenExternalUrl(m_Data.AOS_URL);
}

void UINoticeSlot::DisposeObject() {
  // Still set only if no answer has come, so the pending packet is disposed along with the slot.
  if (m_Packet != nullptr) {
    m_Packet->DisposePacket();
    m_Packet.reset();
  }
  Vantor::SetPicture(m_Texture, nullptr);
  VtObject::DisposeObject();
}

}  // namespace Fablemint
