// Read from top to bottom, this is the game: what each layer's hooks reach in the layers above,
// which managers the wait indicator follows, and the start-up steps in the order they run.

#include "client/app/composition.h"

#include <memory>

#include "client/bridges/achievement_manager.h"
#include "client/bridges/analytics_manager.h"
#include "client/bridges/android_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/cross_promotion_manager.h"
#include "client/bridges/iron_source_manager.h"
#include "client/bridges/push_manager.h"
#include "client/bridges/social_wiring.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/bridges/ui_desktop_share.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "client/content/download_manager.h"
#include "client/content/packet_manager.h"
#include "client/content/ui_valid_client.h"
#include "client/core/advertising_id_step.h"
#include "client/core/game_manager.h"
#include "client/core/not_available.h"
#include "client/core/pool_manager.h"
#include "client/core/progress_sources.h"
#include "client/core/sound_manager.h"
#include "client/core/startup_steps.h"
#include "client/data/constants.h"
#include "client/economy/outfit_hooks.h"
#include "client/economy/ui_typical_character.h"
#include "client/data/data_manager.h"
#include "client/data/data_startup.h"
#include "client/economy/economy_wiring.h"
#include "client/economy/iap_manager.h"
#include "client/economy/ui_mail.h"
#include "client/economy/ui_offerwall.h"
#include "client/economy/ui_random_reward_ad.h"
#include "client/economy/ui_shop.h"
#include "client/net/active_user_tracker.h"
#include "client/net/backend_connection.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/net/ui_title.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/casefile_wiring.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/hub_story_wiring.h"
#include "client/screens/hub/story_screen_hooks.h"
#include "client/screens/hub/ui_asset_direction.h"
#include "client/screens/hub/ui_lobby.h"
#include "client/settings/settings_wiring.h"
#include "client/story/episode_manager.h"
#include "client/story/script_manager.h"
#include "client/story/story_screens.h"
#include "client/story/tutorial_manager.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace veridane {
namespace {

using namespace Vantor;  // NOLINT(google-build-using-namespace): the composition names every layer

// ---- what is not in this build yet (each names the hook it stands in for) ----

// A query of a screen not built: the answer a player without it would see, logged once.
template <class T>
std::function<T()> NothingYet(std::string what, T answer) {
  return [what = std::move(what), answer] {
    LogNotAvailableYet(what);
    return answer;
  };
}

// ---- the data layer ----

void BindData(DataHooks& data) {
  // This hook and the others bound here capture nothing and look their manager up when they fire,
  // so binding them reaches none of those managers.
  data.setIgnoreAds = [](bool ignore) { Fablemint::AppLovinManager::Instance().SetIgnoreAds(ignore); };
  data.hideBanner = [] { Fablemint::AppLovinManager::Instance().HideBanner(); };
  data.clearKnownReceipts = [] { IAPManager::Instance().Clear(); };
  data.addKnownReceipt = [](const std::string& product, std::int64_t dt, const std::string& transaction) {
    // The hook delivers product, time, transaction, while AddReceipt takes product, transaction,
    // time. Keep the swap when either signature changes.
    IAPManager::Instance().AddReceipt(product, transaction, dt);
  };
  data.mailChanged = [] {
    // Mail data can change while no GameManager exists. The check comes before both Notify calls,
    // so in that case neither the mail screen nor the lobby is told, and Instance() is not
    // reached.
    if (!GameManager::HasInstance()) return;
    GameManager::Instance().Notify<UIMail>(UIMail::kNOTIFY::Refresh);
    GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::NewMail);
  };
  data.openShopPackageTab = [] { PushShop(true); };
  // The time is fetched from the network manager on each call and nothing is cached here, so the
  // data layer gets the current UTC time without including the network layer itself.
  data.serverTime = [] { return NetworkManager::Instance().GetCurrentUTCTime(); };
}

// ---- the request channel ----

void BindNetwork(NetworkHooks& net) {
  // Ownership of `done` passes on to the Firebase manager; the hook itself returns without an
  // outcome, so a caller must wait for the kAUTH_STATE it receives there.
  net.providerSignIn = [](kLOGIN_TYPE type, std::function<void(kAUTH_STATE)> done) {
    FirebaseManager::Instance().SignIn(type, std::move(done));
  };
  net.providerSignOut = [](kLOGIN_TYPE type) {
    // Each provider keeps its own session, so the sign-out goes only to the one named by `type`.
    // Google has two to end: the achievements service and, if a FirebaseManager exists, its Google
    // sign-in. A login type without a case here falls through to the default and needs no provider
    // call.
    switch (type) {
      case kLOGIN_TYPE::Google:
        BridgeServices::Instance().Achievements().SignOut();
        if (FirebaseManager::HasInstance()) FirebaseManager::Instance().SignOutGoogle();
        break;
      case kLOGIN_TYPE::Twitter:
        VtTwitter::Instance().SignOut();
        break;
      case kLOGIN_TYPE::Facebook:
        Fablemint::VtFacebook::Instance().SignOut();
        break;
      default:
        break;
    }
  };
  net.disposeActiveUserTracker = [] {
    // The dispose hooks, here and for the store below, test HasInstance() first, so a sign-out
    // leaves a manager that was not running untouched instead of asking Instance() for one.
    if (ActiveUserTracker::HasInstance()) ActiveUserTracker::Instance().DisposeObject();
  };
  net.disposeStore = [] {
    if (IAPManager::HasInstance()) IAPManager::Instance().DisposeObject();
  };
  net.hideBanner = [] { Fablemint::AppLovinManager::Instance().HideBanner(); };
  net.takeAdRewardProof = [] { return Fablemint::AppLovinManager::Instance().TakeRewardProof(); };
  net.destroyStoryDirector = [] {
    // Existing() may return null, which here means there is no story to end. Instance() would be
    // the wrong call in a teardown, since the aim is to finish with no director.
    ScriptManager* director = ScriptManager::Existing();
    if (director == nullptr) return;
    // Disposal must come first: the next call destroys the game object that carries the director,
    // and `director` must not be used after it.
    director->DisposeObject();
    // The stepper keeps its object on disposal; a sign-out ends it, and the next sign-in makes a fresh one.
    engine::DestroyImmediate(&director->gameObject());
  };
  net.pushTitle = [] { GameManager::Instance().Push<UITitle>(Constants::kPREFAB_UI_TITLE); };
  net.reportAchievement = [](kACHIEVEMENT key) { AchievementManager::Instance().ReportProgress(key); };
  net.completeEndingCount = [](int type) {
    // A count asked for without a running director is answered with 0. The same holds for the bad
    // endings below, so callers need no check of their own for whether a story is loaded.
    const ScriptManager* director = ScriptManager::Existing();
    return director != nullptr ? director->GetCompleteEndingCount(type) : 0;
  };
  net.storyBadEndingCount = [] {
    const ScriptManager* director = ScriptManager::Existing();
    return director != nullptr ? director->GetBadEndingCount() : 0;
  };
  net.analyticsBuyClothes = [](const nlohmann::json& clothes) {
    AnalyticsManager::Instance().BuyClothes(clothes);
  };
  net.analyticsMultipleRounds = [] {
    // Both numbers are read from the user data when the hook fires, not when it is bound, so the
    // caller must have stored the finished round's data before it calls this hook.
    const USER_DATA& user = DataManager::Instance().UserData();
    AnalyticsManager::Instance().MultipleRounds(user.SYNTHESIS.COMPLETE_COUNT, user.ROUND.MAIN_INDEX);
  };
  net.analyticsPurchase = [](const std::string& productId) { AnalyticsPurchase(productId); };
  net.playEffect = [](const std::string& name) {
    SoundManager::Instance().PlayEffect(kBUNDLE::Effect, name);
  };
  net.showMailDetail = [](std::int64_t mailId) { ShowMailDetail(mailId); };
  net.playingSideStory = [] {
    const ScriptManager* director = ScriptManager::Existing();
    // Without a director the null test short-circuits and the answer is false, so no side story
    // counts as playing before the director exists or after a sign-out destroyed it.
    return director != nullptr && director->IsSideStory();
  };
}

// ---- the title and transfer screens ----

void BindTitle(TitleHooks& title) {
  title.pushValidClient = [] {
    GameManager::Instance().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  };
  title.quitApp = [] { AndroidManager::Instance().Quit(); };
  title.openURL = [](const std::string& url) { OpenExternalUrl(url); };
  // After a sign-in, in this order.
  title.initPushManager = [] { PushManager::Instance().Initialization(); };
  // Both privacy settings reach the ad manager ahead of initAds in this sequence, so they are
  // already in place when its initialisation starts. Moving this step below initAds would lose
  // that.
  title.doNotSell = [] {
    Fablemint::AppLovinManager::Instance().SetHasUserConsent(false);
    Fablemint::AppLovinManager::Instance().SetDoNotSell(true);
  };
  title.initAds = [] { Fablemint::AppLovinManager::Instance().Initialization(); };
  title.initStoryDirector = [] { ScriptManager::Instance().Initialization(); };
  title.initEpisodes = SkippedForNow("TitleHooks.initEpisodes");
  title.initAnalytics = [](const std::string& uuid) { AnalyticsManager::Instance().Initialization(uuid); };
  title.initAchievements = [](const std::vector<std::string>& names, const std::vector<std::string>& ids) {
    AchievementManager::Instance().Initialization(names, ids);
  };
  title.initStore = [](const std::vector<std::string>& products, std::function<void()> ready) {
    // InitStore gets two callbacks: `ready`, passed through unchanged, and a handler for
    // purchases. The handler forwards each purchase to the network manager together with its
    // `confirm` function and does not call `confirm` itself, so confirming is left to OnPurchase.
    InitStore(products, std::move(ready), [](const std::string& product, const std::string& transaction,
                                             const std::string& receipt, std::function<void()> confirm) {
      NetworkManager::Instance().OnPurchase(product, transaction, receipt, std::move(confirm));
    });
  };
  title.pushLobby = [] {
    // Push returns null when the screen could not be made. The hook returns nothing, so the log
    // line is the only sign of it and the caller carries on as after a success.
    if (GameManager::Instance().Push<UILobby>(Constants::kPREFAB_UI_LOBBY) == nullptr) {
      engine::LogError("the lobby could not open");
    }
  };
}

// ---- the lobby and the top bar ----

void BindHub(HubHooks& hub) {
  hub.pushMail = [] { GameManager::Instance().Push<UIMail>(Constants::kPREFAB_UI_MAIL); };
  hub.pushShop = [](bool packageTab) { PushShopScreen(packageTab); };
  hub.pushCharacter = [] { GameManager::Instance().Push<UITypicalCharacter>(Constants::kPREFAB_UI_TYPICAL_CHARACTER); };
  hub.pushOfferwall = [] { GameManager::Instance().Push<UIOfferwall>(Constants::kPREFAB_UI_AD_OFFERWALL); };
  hub.pushRandomRewardAd = [] {
    GameManager::Instance().Push<UIRandomRewardAd>(Constants::kPREFAB_UI_AD_RANDOM_REWARD);
  };
  hub.pushSpecialPackage = [] {
    GameManager::Instance().Push<UIShopSpecialPopup>(Constants::kPREFAB_UI_SHOP_SPECIAL_POPUP);
  };
  // The count comes from the store manager on each call, so the hub holds no copy that could fall
  // behind after a purchase.
  hub.purchasedCount = [](int productId) { return IAPManager::Instance().GetPurchasedCount(productId); };
}

// ---- settings, notices, and the consent, review and quit popups ----
// BindSettingsScreens: the top bar's settings, the lobby's notices, review and quit popups, and
// the close of the settings after a story reset.

// ---- the side stories, the ending screens and the tours ----

// ---- the character and outfit screens ----

void BindOutfits(OutfitHooks& outfits) {
  outfits.playTutorial = [](std::string_view name) {
    // The outfit layer passes the tour by name, so it needs no tutorial type. The name must match
    // a TutorialManager::kTYPE member; for any other text the lookup is empty and no tour is
    // started.
    if (const auto tour = EnumFromName<TutorialManager::kTYPE>(name)) TutorialManager::Instance().PlayTutorial(*tour);
  };
}

// Three hook sets are handed over together: the hub's, the story screens' and the episode
// manager's own, fetched here with GetScreens().
void BindStoryScreens(HubHooks& hub, StoryScreens::Hooks& story) {
  BindHubStoryScreens(hub, story, EpisodeManager::GetScreens());
}

// ---- the evidence board, the investigation report and the case file ----

void BindCaseFile(HubHooks& hub, IllustHooks& illust) { BindCaseFileScreens(hub, illust); }

// ---- what the wait indicator follows ----

void AddProgressSources() {
  // Emptied first, so that composing the game a second time does not register each source twice.
  ProgressSources::Clear();
  // Sources with an OnConnect event are registered by its address, which needs no manager object,
  // so listing them here starts nothing.
  ProgressSources::AddEvent("FirebaseManager", &FirebaseManager::OnConnect);
  ProgressSources::AddEvent("PacketManager", &Fablemint::PacketManager::OnConnect);
  // This manager takes its callback through a setter rather than an event, so the source is
  // described by two functions: the first attaches the indicator's callback, the second detaches
  // it by setting null.
  ProgressSources::Add(
      "DownloadManager",
      [](ProgressSources::Callback f) { DownloadManager::Instance().SetOnConnected(std::move(f)); },
      [] {
        // Detaching checks for an instance first: with no manager there is no callback left to
        // remove, and it should not be brought up just for that.
        if (DownloadManager::HasInstance()) DownloadManager::Instance().SetOnConnected(nullptr);
      });
  ProgressSources::AddEvent("AppLovinManager", &Fablemint::AppLovinManager::OnConnect);
  ProgressSources::AddEvent("IAPManager", &IAPManager::OnConnect);
  ProgressSources::AddEvent("IronSourceManager", &Fablemint::IronSourceManager::OnConnect);
  ProgressSources::Add(
      "TapjoyManager",
      [](ProgressSources::Callback f) { Fablemint::TapjoyManager::Instance().SetLoadAds(std::move(f)); },
      [] {
        // The same rule as for the download manager, with the pointer from Existing() as the test.
        if (auto* tapjoy = Fablemint::TapjoyManager::Existing()) tapjoy->SetLoadAds(nullptr);
      });
}

// ---- the start-up sequence, phase by phase ----

void AddStartupSteps() {
  // Starts from an empty list, so a repeated composition replaces the steps instead of running
  // each of them twice. Within a phase the steps are added in the order they are meant to run, so
  // a new step's position matters.
  StartupSteps::Clear();
  // Before the logo.
  StartupSteps::Add(kSTARTUP::LoadConfig, "DataManager", LoadConfig);
  StartupSteps::Add(kSTARTUP::AndroidInit, "AndroidManager",
                    [] { AndroidManager::Instance().Initialization(); });
  StartupSteps::Add(kSTARTUP::CreatePools, "UIAssetDirection", [] {
    PoolManager::Instance().Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
  });
  StartupSteps::Add(kSTARTUP::CreatePools, "UINoticeSlot", CreateNoticeSlotPool);
  StartupSteps::Add(kSTARTUP::CreatePools, "UIQuitBanner", CreateQuitBannerPool);
  StartupSteps::Add(kSTARTUP::FacebookInit, "VtFacebook",
                    [] { Fablemint::VtFacebook::Instance().InitializationFromSettings(); });
  // After the logo.
  StartupSteps::Add(kSTARTUP::AdvertisingId, "Initialization", RequestAdvertisingId);
  // The dependency check is set apart from the steps because its result arrives later: it is given
  // `done`, which the Firebase manager receives and calls with a bool, whereas a step is a plain
  // function without a result.
  StartupSteps::SetDependencyCheck([](std::function<void(bool)> done) {
    FirebaseManager::Instance().CheckAndFixDependenciesAsync(std::move(done));
  });
  // After the backend check: the backend, then the social services, then the offerwalls.
  StartupSteps::Add(kSTARTUP::ServicesInit, "FirebaseManager",
                    [] { FirebaseManager::Instance().Initialization(); });
  StartupSteps::Add(kSTARTUP::ServicesInit, "VtTwitter", [] {
    // The sign-in wiring and the desktop share are installed before Twitter is initialised, in one
    // step, so the three cannot be separated or reordered by changes to the surrounding list.
    WireSocialSignIn();
    UIDesktopShare::Install();
    const SocialSetting& social = BridgeServices::Instance().Social();
    VtTwitter::Instance().Initialization(social.TwitterURL, social.TwitterAccessToken,
                                         social.TwitterAccessTokenSecret, social.TwitterConsumerKey,
                                         social.TwitterConsumerSecret, social.PackageName);
  });
  StartupSteps::Add(kSTARTUP::ServicesInit, "TapjoyManager", [] {
    Fablemint::TapjoyManager::Instance().initialization(BridgeServices::Instance().Social().TapjoyPlacement);
  });
  StartupSteps::Add(kSTARTUP::ServicesInit, "IronSourceManager", [] {
    const auto& account = BridgeHooks::Get().accountUuid;
    // The account id comes from the accountUuid hook when one is bound. An empty std::function
    // throws when called, so it is tested first, and the backend connection's UUID is used
    // otherwise. Both are read when the step runs, not when it is added.
    Fablemint::IronSourceManager::Instance().Initialization(
        account ? account() : BackendConnection::Instance().GetUUID());
  });
  StartupSteps::Add(kSTARTUP::ShowTitle, "UITitle", UITitle::ShowAndValidate);
  // A first start answers its age and ad consent over the title, before any sign-in.
  StartupSteps::Add(kSTARTUP::ShowTitle, "UIPrivacyPopup", ShowConsentIfNeeded);
  StartupSteps::Add(kSTARTUP::ShowTitle, "UINotice", InstallDailyNotice);
  // After client validation.
  StartupSteps::Add(kSTARTUP::CrossPromotion, "CrossPromotionManager", [] {
    auto& promotion = Ad::CrossPromotionManager::Instance();
    // The old scheme is disposed of before the new one is set up, so the step starts from a
    // cleared state even if it runs again.
    promotion.DisposeScheme();
    promotion.Initialization("Scripts", "Scripts/ADS", ".json");
  });
  StartupSteps::Add(kSTARTUP::StaticTables, "DataManager", LoadStaticTables);
}

}  // namespace

// Several binders fill the same object: the hub hooks go to BindHub, BindStoryScreens,
// BindCaseFile and BindSettingsScreens, and the network hooks to BindNetwork and
// BindSettingsScreens. Each sets its own share, so if two of them assign the same hook, the later
// call wins. Calling this again assigns the hooks anew and rebuilds the progress sources and
// start-up steps.
void ComposeGame() {
  BindData(DataManager::Instance().Hooks());
  BindNetwork(NetworkManager::Instance().Hooks());
  BindTitle(GetTitleHooks());
  BindHub(GetHubHooks());
  BindOutfits(GetOutfitHooks());
  BindStoryScreens(GetHubHooks(), StoryScreens::GetHooks());
  BindCaseFile(GetHubHooks(), GetIllustHooks());
  BindSettingsScreens(GetHubHooks(), NetworkManager::Instance().Hooks());
  AddProgressSources();
  AddStartupSteps();
}

// Walks each layer's hook set and records its state at the moment of the call, so a result taken
// before ComposeGame differs from one taken after. Names are copied into strings and stay valid on
// their own. A new hook set has to be added to the list below, or its unbound hooks go unnoticed.
std::vector<HookState> Hooks() {
  std::vector<HookState> out;
  const HookVisitor collect = [&out](const HookEntry& e) {
    out.push_back({std::string(e.name), e.bound, e.optional});
  };
  ForEachHook(DataManager::Instance().Hooks(), collect);
  ForEachHook(NetworkManager::Instance().Hooks(), collect);
  ForEachHook(GetTitleHooks(), collect);
  ForEachHook(GetHubHooks(), collect);
  ForEachHook(GetOutfitHooks(), collect);
  ForEachHook(StoryScreens::GetHooks(), collect);
  ForEachHook(GetIllustHooks(), collect);
  ForEachHook(EpisodeManager::GetScreens(), collect);
  ForEachHook(CaseFileServices::Get(), collect);
  ForEachHook(BridgeHooks::Get(), collect);
  return out;
}

}  // namespace veridane
