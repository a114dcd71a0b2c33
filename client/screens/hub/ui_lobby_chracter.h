#pragma once
// UILobbyChracter (spelled so): the character standing in the lobby in the outfit the player chose,
// with a speech bubble of lines drawn from the tooltip table for the character's intimacy level.
// A touch on the character brings the bubble back; a touch on the bubble closes it.

#include <memory>
#include <string>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/character_constants.h"
#include "client/data/content_records.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

class UILobbyChracter : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh, EnableTutorialMode, DisableTutorialMode)
  VT_VALUED_MEMBER_ENUM(kTIP, int, Enable = 1, Disable = 2)
  VT_MEMBER_ENUM(kANI, Eyes4, Eyes5)

  static constexpr const char* kTOOLTIP_KEY = "ToolTip";
  static constexpr const char* kTOOLTIP_CLOSE_KEY = "ToopTipClose{0}";
  // Bundle text of the one-time explanation after the bubble is closed.
  static constexpr int kTEXT_TIP_CLOSED = 50018;
  // Character 2 is the night look of character 1.
  static constexpr int kNIGHT_CHARACTER = 2;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_TextureOfBody", &UILobbyChracter::m_TextureOfBody);
    t.Field("m_Tip", &UILobbyChracter::m_Tip);
    t.Field("m_LabelTip", &UILobbyChracter::m_LabelTip);
    t.Field("m_BoxCollider", &UILobbyChracter::m_BoxCollider);
    t.Handler("OnTouchRefreshTip", &UILobbyChracter::OnTouchRefreshTip);
    t.Handler("OnTouchCloseTip", &UILobbyChracter::OnTouchCloseTip);
  }

  // Neither takes the back key nor counts as the top layer; loads its two tables.
  void Initialization() override;
  void Show() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }

  void UpdateUI();
  void OnTouchRefreshTip();
  void OnTouchCloseTip();
  // 2 at night, else 1.
  [[nodiscard]] int GetSehuiIndex() const;
  void UpdateCostume();
  void UpdateTip();

  [[nodiscard]] int CharacterIndex() const { return m_CharacterIndex; }
  [[nodiscard]] int CostumeIndex() const { return m_CostumeIndex; }
  [[nodiscard]] bool IsTipShown() const { return m_Tip != nullptr && m_Tip->activeSelf(); }
  [[nodiscard]] std::string TipText() const { return m_LabelTip != nullptr ? m_LabelTip->text() : ""; }
  [[nodiscard]] bool IsTouchable() const { return m_BoxCollider != nullptr && m_BoxCollider->enabled(); }

  std::vector<Vantor::TOOLTIP_DATA> m_ListToolTip;

 private:
  [[nodiscard]] static std::string CloseKey(int character);
  void SetTouchable(bool on);

  engine::UITexture* m_TextureOfBody = nullptr;
  engine::SceneObject* m_Tip = nullptr;
  engine::UILabel* m_LabelTip = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  int m_CharacterIndex = 0;
  int m_CostumeIndex = 0;
  std::shared_ptr<const Vantor::CharacterConstants> m_CharacterConstants;
};
