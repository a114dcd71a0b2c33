#pragma once
// UITutorialInput: the tutorial layer. It walks a tour's steps: a talk box with the step's text, an
// arrow, and for some steps one of the screen's real buttons lifted above the dimming cover. A
// plain step moves on with any touch of the cover; an event step waits for the lifted button, then
// completes the tour and does what the button does. The tour counts as done only once the server
// has recorded it, so closing the layer early (back key) shows it again next time.

#include <functional>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/basic_sprite.h"

namespace Vantor {

namespace TutorialScreens {
// Codes sent by name to screens of layers above this one.
VT_ENUM(kLOBBY_NOTIFY, EnableTutorialMode, DisableTutorialMode)
VT_ENUM(kREWARD_AD_NOTIFY, ShowRoot, HideRoot)
void NotifyLobby(kLOBBY_NOTIFY code);
void NotifyRewardAd(kREWARD_AD_NOTIFY code);
}  // namespace TutorialScreens

class UITutorialInput : public VtLayer {
 public:
  VT_VALUED_MEMBER_ENUM(kARROW, int, None = 0, Up = 1, Down = 2, Left = 3, Right = 4)
  // A button of this name is part of the screen's frame and never lifted.
  static constexpr const char* kFIXED_NAME = "Fixed";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Label", &UITutorialInput::m_Label);
    t.Field("m_SpriteOfArrow", &UITutorialInput::m_SpriteOfArrow);
    t.Field("m_BoxCollider", &UITutorialInput::m_BoxCollider);
    t.Handler("OnTouch", &UITutorialInput::OnTouch);
  }

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Update() override;

  void UpdateUI(int tuto, std::vector<TUTORIAL_DATA> list);
  void UpdateTalk(int index);
  void OnTouch();
  // Sends the tour's completion; `callback` runs once the server has recorded it.
  void FinishTutorial(std::function<void()> callback);

  [[nodiscard]] int Index() const { return m_Index; }
  [[nodiscard]] int TutorialIndex() const { return m_TutorialIndex; }
  [[nodiscard]] engine::SceneObject* SelectObject() const { return m_SelectObject.get(); }
  [[nodiscard]] bool IsCoverEnabled() const { return m_BoxCollider != nullptr && m_BoxCollider->enabled(); }
  [[nodiscard]] bool IsArrowShown() const {
    return m_SpriteOfArrow != nullptr && m_SpriteOfArrow->gameObject().activeSelf();
  }
  [[nodiscard]] engine::UIBasicSprite* Arrow() const { return m_SpriteOfArrow; }
  [[nodiscard]] std::string Text() const { return m_Label != nullptr ? m_Label->text() : ""; }

 private:
  [[nodiscard]] const TUTORIAL_DATA* Current() const;
  [[nodiscard]] float FixedY(float y, int fixedPos) const;
  void Lift(engine::SceneObject* target);
  void PutBack();
  static void ToggleButton(engine::SceneObject& target, bool lifting);

  engine::UILabel* m_Label = nullptr;
  engine::UIBasicSprite* m_SpriteOfArrow = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  std::vector<TUTORIAL_DATA> m_List;
  int m_Index = 0;
  int m_TutorialIndex = 0;
  engine::Ref<engine::UICamera> m_Camera;
  engine::Ref<engine::SceneObject> m_SelectObject;
  engine::Transform* m_TransParentOfSelectObject = nullptr;
  engine::Ref<engine::SceneObject> m_ParentObject;  // keeps track of whether that parent still lives
  int m_SiblingIndex = 0;
  bool m_bFinishing = false;
};

}  // namespace Vantor
