#pragma once
// Initialization: the start-up object of the launch scene. When the engine creates it, it sets up
// the framework (geometry, resources, sound, texts, pools), shows the logo and pushes the wait
// indicator and the generic popup. When the logo closes, CheckPolicy runs two frames later and
// leads through the backend check to the title screen; the title calls ReadyToBundle once the
// client is validated. Steps owned by layers above the core run through StartupSteps.

#include <string>

#include "client/core/fixed_position.h"
#include "client/core/vt_object.h"
#include "platform/json/record.h"

namespace Vantor {

// The bundle settings the start-up reads.
struct AssetBundleSettings {
  std::string BundleTargetDirectory;
  VT_RECORD(AssetBundleSettings, BundleTargetDirectory)
};

class Initialization : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_AssetBundle", &Initialization::m_AssetBundle);
    t.Field("m_TopFixedPosition", &Initialization::m_TopFixedPosition);
    t.Field("m_BottomFixedPosition", &Initialization::m_BottomFixedPosition);
  }

  // The creation-time sequence.
  void Awake() override;
  void CheckPolicy() { InitToReady(); }
  // Asks for the advertising identifier and goes on at once, without its answer.
  void InitToReady();
  // The backend check; its callback goes on whatever its outcome.
  void ReadyToStart();
  // Loads what comes from the bundles; the title screen calls it after client validation.
  void ReadyToBundle();
  void DisposeObject() override {}

  // Screen template paths of the start-up.
  static constexpr const char* kLOGO = "Prefabs/UI/Logo/UILogo";
  static constexpr const char* kTOAST = "Prefabs/UI/Common/UIToast";
  static constexpr const char* kTOUCH_EFFECT = "Prefabs/UI/Common/UITouchEffect";
  static constexpr const char* kNETWORK_PROGRESS = "Prefabs/UI/Common/UINetworkProgress";
  static constexpr const char* kPOPUP = "Prefabs/UI/Popup/UIPopup";

 private:
  // The top and bottom anchors shift by the letterbox offset, once.
  void AdjustAnchors();

  AssetBundleSettings m_AssetBundle;
  FixedPosition* m_TopFixedPosition = nullptr;
  FixedPosition* m_BottomFixedPosition = nullptr;
};

}  // namespace Vantor
