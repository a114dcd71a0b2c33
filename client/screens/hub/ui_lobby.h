#pragma once
// UILobby: the hub the player returns to between episodes. Two swiped pages (the evidence board on
// the left, the lobby on the right), the play button that starts the next story, a button for
// every other hub screen, and, each time it shows, one automatic popup (first-run caution, special
// offer, tutorial or review request). It creates the top bar and the lobby character with itself.

#include <functional>

#include "client/core/drag_event.h"
#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UILobby : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, ShowUI, HideUI, Play, NewMail, UpdateRecommandProuct, UpdateEpisodeIndex,
                 NewEvidence, NotNewEvidence, ShowLobbyUI, HideLobbyUI, EnableTutorialMode,
                 DisableTutorialMode)
  VT_MEMBER_ENUM(kNAV, Evidence, Lobby)
  VT_MEMBER_ENUM(kANI, ShowLobbyUI, HideLobbyUI)

  // The swipe component's id for the lobby's pages.
  static constexpr int kDRAG_ID = 1;
  static constexpr int kLOGO_SOUNDS = 34;
  // Local text of the quit question.
  static constexpr int kTEXT_QUIT = 40021;

  // The story director and the requests the lobby uses (tests stand in).
  struct Services {
    std::function<bool()> playFollowingStory;
    std::function<bool()> playMainStory;
    std::function<bool()> playEnding;
    // 1 prologue, 2 main story, else the main story is over.
    std::function<int(int mainIndex)> storyType;
    std::function<int()> mainStoryNum;
    std::function<int()> subStoryNum;
    std::function<void(std::function<void()> done)> fixIndexError;
    // A uniformly drawn integer from lo to hi inclusive.
    std::function<int(int lo, int hi)> random;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_DragEvent", &UILobby::m_DragEvent);
    t.Field("m_RootOfUI", &UILobby::m_RootOfUI);
    t.Field("m_LabelOfEpisodeIndex", &UILobby::m_LabelOfEpisodeIndex);
    t.Field("m_SpriteOfEpisodeType", &UILobby::m_SpriteOfEpisodeType);
    t.Field("m_SpriteOfNewNotice", &UILobby::m_SpriteOfNewNotice);
    t.Field("m_SpriteOfNewMail", &UILobby::m_SpriteOfNewMail);
    t.Field("m_RootOfPackage", &UILobby::m_RootOfPackage);
    t.Field("m_RootOfClover", &UILobby::m_RootOfClover);
    t.Field("m_SpritesOfNewEvidence", &UILobby::m_SpritesOfNewEvidence);
    t.Field("m_Animation", &UILobby::m_Animation);
    t.Handler("OnTouchPlay", &UILobby::OnTouchPlay);
    t.Handler("OnTouchNotice", &UILobby::OnTouchNotice);
    t.Handler("OnTouchMail", &UILobby::OnTouchMail);
    t.Handler("OnTouchShop", &UILobby::OnTouchShop);
    t.Handler("OnTouchPurchasePackage", &UILobby::OnTouchPurchasePackage);
    t.Handler("OnTouchPurchaseClover", &UILobby::OnTouchPurchaseClover);
    t.Handler("OnTouchTypicalCharacter", &UILobby::OnTouchTypicalCharacter);
    t.Handler("OnTouchSideStory", &UILobby::OnTouchSideStory);
    t.Handler("OnTouchOfferwall", &UILobby::OnTouchOfferwall);
    t.Handler("OnTouchInvestigation", &UILobby::OnTouchInvestigation);
    t.Handler("OnTouchCaseFile", &UILobby::OnTouchCaseFile);
    t.Handler("OnTouchAchievement", &UILobby::OnTouchAchievement);
    t.Handler("OnTouchEvidence", &UILobby::OnTouchEvidence);
    t.Handler("OnTouchLobby", &UILobby::OnTouchLobby);
    t.Handler("OnTouchView", &UILobby::OnTouchView);
  }

  // Every new lobby starts with these; tests put stand-ins here before pushing one.
  static Services& DefaultServices();

  void Initialization() override;
  void DisposeObject() override;
  void Show() override;
  void Hide() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }
  // Asks whether to quit.
  void OnEscapeEvent() override;
  // The generic question whether to quit, Yes quitting the app.
  static void AskToQuit();

  void OnTouchPlay();
  void OnTouchNotice();
  void OnTouchMail();
  void OnTouchShop();
  void OnTouchPurchasePackage();
  void OnTouchPurchaseClover() { OnTouchPurchasePackage(); }
  void OnTouchTypicalCharacter();
  void OnTouchSideStory();
  void OnTouchOfferwall();
  void OnTouchInvestigation();
  void OnTouchCaseFile();
  void OnTouchAchievement();
  void OnTouchEvidence();
  void OnTouchLobby();
  void OnTouchView() { PlayAnimation(kANI::HideLobbyUI); }

  void UpdateEpisodeIndex();
  void UpdateNewNotice();
  void UpdateNewMail();
  void UpdateNewEvidence();
  void UpdateRecommandProuct();
  void PlayAnimation(kANI ani);
  void EnableTutorialMode();
  void DisableTutorialMode();

  void Update() override;

  Services m_Services = DefaultServices();

  [[nodiscard]] bool IsShowSpecialProductPopup() const { return m_IsShowSpecialProductPopup; }
  [[nodiscard]] bool IsHideUI() const { return m_IsHideUI; }
  [[nodiscard]] Vantor::DragEvent* GetDragEvent() const { return m_DragEvent; }
  [[nodiscard]] std::string EpisodeLabel() const {
    return m_LabelOfEpisodeIndex != nullptr ? m_LabelOfEpisodeIndex->text() : "";
  }
  [[nodiscard]] std::string EpisodeSprite() const {
    return m_SpriteOfEpisodeType != nullptr ? m_SpriteOfEpisodeType->spriteName() : "";
  }
  [[nodiscard]] static bool IsShown(const engine::UIWidget* w) {
    return w != nullptr && w->gameObject().activeSelf();
  }
  [[nodiscard]] bool IsNewMailShown() const { return IsShown(m_SpriteOfNewMail); }
  [[nodiscard]] bool IsNewNoticeShown() const { return IsShown(m_SpriteOfNewNotice); }
  [[nodiscard]] bool IsNewEvidenceShown() const { return IsShown(m_SpritesOfNewEvidence); }
  [[nodiscard]] bool IsPackageShown() const {
    return m_RootOfPackage != nullptr && m_RootOfPackage->activeSelf();
  }
  [[nodiscard]] bool IsCloverShown() const {
    return m_RootOfClover != nullptr && m_RootOfClover->activeSelf();
  }

 private:
  // The one automatic popup of this show, in priority order.
  void ShowAutomaticPopup();
  void OnDragFinish(int id, int index);
  void OnChangeTopLayer(Vantor::VtLayer* layer);
  void OnApplicationFocus(bool focus) override;
  [[nodiscard]] static int PurchasedCount(int productId);

  Vantor::DragEvent* m_DragEvent = nullptr;
  engine::SceneObject* m_RootOfUI = nullptr;
  engine::UILabel* m_LabelOfEpisodeIndex = nullptr;
  engine::UISprite* m_SpriteOfEpisodeType = nullptr;
  engine::UISprite* m_SpriteOfNewNotice = nullptr;
  engine::UISprite* m_SpriteOfNewMail = nullptr;
  engine::SceneObject* m_RootOfPackage = nullptr;
  engine::SceneObject* m_RootOfClover = nullptr;
  engine::UISprite* m_SpritesOfNewEvidence = nullptr;
  engine::Animation* m_Animation = nullptr;
  bool m_IsShowSpecialProductPopup = false;
  kNAV m_Nav = kNAV::Lobby;
  bool m_IsHideUI = false;
  // A story started from the play button: the top bar's clock stood still while it played.
  bool m_bStoryPlayed = false;
  int m_DragListener = 0;
  int m_TopLayerListener = 0;
  int m_FocusListener = 0;
};
