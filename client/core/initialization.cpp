/*
 * Brings the client from launch to the title screen in stages joined by callbacks. Awake sets up
 * the managers and pushes the logo, whose dispose callback queues CheckPolicy; that leads through
 * InitToReady and ReadyToStart to the dependency check, and its callback starts the services and
 * the title. ReadyToBundle stands apart and is called from outside once bundle content can be
 * loaded. Work owned by other layers is run through StartupSteps at fixed points in between.
 */
#include "client/core/initialization.h"

#include "client/core/event_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/startup_steps.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_logo.h"
#include "client/core/ui_network_progress.h"
#include "client/core/ui_toast.h"
#include "client/core/ui_touch_effect.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::Initialization, "Initialization")

namespace Vantor {
namespace {
constexpr float kTouchSoundVolume = 0.3F;
}  // namespace

void Initialization::Awake() {
  auto& game = GameManager::Instance();
  game.Initialization();
  game.SetDefaultScreenSize(720, 1280);
  // Needs the screen geometry set just above, because the anchors shift by the letterbox offset.
  AdjustAnchors();

  ResourceManager::Instance().Initialization(m_AssetBundle.BundleTargetDirectory, true);

  auto& sound = SoundManager::Instance();
  sound.SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
  sound.SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
  sound.SetAudioSourceForVoiceTag(kTAG::AudioSourceForVoice);
  sound.SetBGMRootPath("Sound/BGM/");
  sound.SetEffectRootPath("Sound/Effect/");
  sound.SetVoiceRootPath("Sound/Voice/");

  StartupSteps::Run(kSTARTUP::LoadConfig);
  TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL");
  PoolManager::Instance().Initialization(kTAG::UIRoot);
  StartupSteps::Run(kSTARTUP::AndroidInit);
  // Has to come before the first Push: these calls pass no parent, so each screen is placed under
  // GetUIRoot().
  game.SetUIRootTag(kTAG::UIRoot);

  // The callbacks can outlive this object, so they hold a reference and check it instead of using
  // a bare this.
  engine::Ref<Initialization> self(this);
  game.Push<UILogo>(kLOGO, [self] {
    engine::LogInfo("start-up: logo closed; CheckPolicy queued");
    // The logo is still being disposed when this callback runs, so the next stage is queued rather
    // than started from inside the disposal.
    EventManager::Instance().AddEvent([self] {
      if (Initialization* s = self.get()) s->CheckPolicy();
    });
  });

  auto& pools = PoolManager::Instance();
  pools.Create<UIToast>(kTOAST, 1);
  // GameManager::OnScreenTouch takes its effect from this pool once the type is set in
  // ReadyToStart.
  pools.Create<UITouchEffect>(kTOUCH_EFFECT, 1);
  StartupSteps::Run(kSTARTUP::CreatePools);

  game.Push<UINetworkProgress>(kNETWORK_PROGRESS);
  // Stays registered so that later code can fetch it by type, as ShowNotAvailableYet does.
  game.Push<UIBasePopup>(kPOPUP);
  StartupSteps::Run(kSTARTUP::FacebookInit);
}

void Initialization::AdjustAnchors() {
  if (m_TopFixedPosition != nullptr) m_TopFixedPosition->UpdatePosition(FixedPosition::kTYPE::Top);
  if (m_BottomFixedPosition != nullptr) m_BottomFixedPosition->UpdatePosition(FixedPosition::kTYPE::Bottom);
}

void Initialization::InitToReady() {
  engine::LogInfo("start-up: CheckPolicy at frame {}", engine::Time::frameCount());
  StartupSteps::Run(kSTARTUP::AdvertisingId);
  ReadyToStart();
}

void Initialization::ReadyToStart() {
  engine::Ref<Initialization> self(this);
  StartupSteps::CheckDependencies([self](bool /*ok*/) {
    // If this object is gone by the time the check answers, start-up stops here.
    if (!self) return;
    StartupSteps::Run(kSTARTUP::ServicesInit);
    StartupSteps::Run(kSTARTUP::ShowTitle);
    auto& game = GameManager::Instance();
    // Touch feedback is configured only now, after the title step and long after its pool was
    // created.
    game.OnSoundEventOnTouch(kTouchSoundVolume, std::string(EnumName(kSOUND_EFFECT::btn003MenuSelect)));
    game.OnParticleEventOnTouch<UITouchEffect>();
  });
}

void Initialization::ReadyToBundle() {
  TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json");
  StartupSteps::Run(kSTARTUP::CrossPromotion);
  StartupSteps::Run(kSTARTUP::StaticTables);
}

}  // namespace Vantor
