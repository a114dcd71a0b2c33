#pragma once
// UINoticeSlot: one notice of the notice list: its picture, from the device's cache or fetched
// once and cached, hanging below the slot's origin; a touch opens its link. A picture address
// without a scheme is a path on the content host.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/vt_object.h"
#include "client/data/server_records.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/texture.h"

namespace Fablemint {

class BytesPacket;

class UINoticeSlot : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_BoxCollider", &UINoticeSlot::m_BoxCollider);
    t.Field("m_Texture", &UINoticeSlot::m_Texture);
    t.Handler("OnBtn", &UINoticeSlot::OnBtn);
  }

  // Shows the cached picture, or starts fetching it.
  void UpdateUI(const Vantor::NoticeData& data);
  void OnBtn();
  // The picture at its natural size, hanging below the slot's origin as its touch area.
  void ShowImage(std::shared_ptr<const engine::Image> image);
  // Stops a running fetch and drops the picture; the slot is destroyed with the list.
  void DisposeObject() override;

  // The picture's height (0 until it is shown).
  [[nodiscard]] float ImageHeight() const;
  [[nodiscard]] const Vantor::NoticeData& Data() const { return m_Data; }
  [[nodiscard]] bool IsFetching() const { return m_Packet != nullptr; }
  // The address the picture is fetched from: IMAGE_PATH as given when it is http or https, under
  // the content host when it has no scheme, none otherwise.
  [[nodiscard]] static std::string ImageAddress(const std::string& imagePath, const std::string& contentUrl);

 private:
  void OnDownload(const std::string& error, const std::vector<std::uint8_t>* bytes);

  engine::BoxCollider* m_BoxCollider = nullptr;
  engine::UITexture* m_Texture = nullptr;
  Vantor::NoticeData m_Data;
  std::shared_ptr<BytesPacket> m_Packet;
};

}  // namespace Fablemint
