#pragma once
// UICutScene: full-screen cut-scene pictures. It notes each picture as seen in the progress record,
// announces a new case-file photo, and waits for a touch (outside auto mode) once the picture's
// entry animation has played. A cut scene stays up across rows until a row with CUT_CHECK 1 is
// followed by one without cut-scene data, or another cut scene replaces it.

#include <optional>
#include <vector>

#include "client/data/content_records.h"
#include "client/vn/presenters.h"
#include "platform/ui/animation.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UICutScene : public UIBaseCutScene {
 public:
  static constexpr int kCHARACTER_CUT_SCENE_PREFIX = 9;  // 900 to 999 are character close-ups
  static constexpr int kTEXT_NEW_PHOTO = 50009;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("kNONE_CHARACTER_CUT_SCENE_SCALE", &UICutScene::kNONE_CHARACTER_CUT_SCENE_SCALE);
    t.Field("m_Texture", &UICutScene::m_Texture);
    t.Field("m_Animation", &UICutScene::m_Animation);
    t.Field("m_RootOfTouchText", &UICutScene::m_RootOfTouchText);
    t.Field("m_BoxCollider", &UICutScene::m_BoxCollider);
    t.Handler("OnBtn", &UICutScene::OnBtn);
  }

  void UpdateUI(const VN_CUTSCENE_DATA& data) override;
  void FinishDirection() override;
  void Hide() override;
  void DisposeObject() override;
  void Update() override;
  void OnBtn();

  [[nodiscard]] static bool IsCharacterCutScene(int cutName) { return cutName / 100 == kCHARACTER_CUT_SCENE_PREFIX; }
  [[nodiscard]] bool IsHideOn() const { return m_IsHideOn; }

  engine::Vec3 kNONE_CHARACTER_CUT_SCENE_SCALE{1.3f, 1.3f, 1};

 private:
  void SetTouchable(bool on);
  [[nodiscard]] bool IsAnimating() const;
  [[nodiscard]] bool IsHintShown() const;
  void AnnounceNewPhoto(int cutName);
  static void NoteSeen(int cutName);

  engine::UITexture* m_Texture = nullptr;
  engine::Animation* m_Animation = nullptr;
  engine::SceneObject* m_RootOfTouchText = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  bool m_IsHideOn = false;
  std::optional<std::vector<CUTSCENE_PHOTO_DATA>> m_Photos;  // read once, when first needed
};

}  // namespace Vantor
