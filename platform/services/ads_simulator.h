#pragma once
// The desktop's ad mediation: interstitials, rewarded videos and a banner by ad-unit id, with the
// consent flags kept in the data folder. Loading takes `loadSeconds` of game time (advanced by
// Tick); a unit listed in `noFillUnits` never fills. Showing hands the ad to the presenter (the
// game's own ad layer with its countdown and close button), which reports whether the player
// watched to the end or closed it early: a rewarded video pays its reward only when watched to the
// end. Without a presenter an ad fails to display rather than pretending to have played.
// Each paid reward comes with its proof, as an ad network's server-side reward callback: a signed
// record (signed_record.h) of a fresh reward id, the user id the game set, the ad unit and the
// time, signed with the mediation's private key from the settings, so a backend holding the public
// half grants each watched video once and only to that user. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Interstitial, Rewarded };
enum class AdOutcome { Completed, Skipped, FailedToDisplay };

struct AdPresentation {
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  double seconds = 0;  // the ad's length
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Shows the ad and calls `done` once, when it is over.
  virtual void Present(const AdPresentation& ad, std::function<void(AdOutcome)> done) = 0;
  virtual void SetBannerVisible(const std::string& unit, bool visible) = 0;
};

struct AdsConfig {
  double initSeconds = 0.2;
  double loadSeconds = 0.5;
  double interstitialSeconds = 5;
  double rewardedSeconds = 15;
  std::vector<std::string> noFillUnits;
  std::filesystem::path consentFile;  // empty: the data folder's "ads_consent.json"
  std::string rewardPrivateKeyPem;    // signs reward proofs; empty: rewards come without one
};

struct AdsListener {
  std::function<void()> initialized;
  std::function<void(const std::string& unit)> interstitialLoaded;
  std::function<void(const std::string& unit, int code)> interstitialLoadFailed;
  std::function<void(const std::string& unit)> interstitialDisplayed;
  std::function<void(const std::string& unit)> interstitialHidden;
  std::function<void(const std::string& unit, int code)> interstitialDisplayFailed;
  std::function<void(const std::string& unit)> rewardedLoaded;
  std::function<void(const std::string& unit, int code)> rewardedLoadFailed;
  std::function<void(const std::string& unit)> rewardedDisplayed;
  // `proof`: the signed reward record (empty when the mediation has no signing key).
  std::function<void(const std::string& unit, const std::string& proof)> rewardReceived;
  std::function<void(const std::string& unit)> rewardedHidden;
  std::function<void(const std::string& unit, int code)> rewardedDisplayFailed;
  std::function<void(const std::string& unit)> bannerLoaded;
};

class AdsSimulator {
 public:
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorNotReady = -24;
  static constexpr int kErrorNoPresenter = -23;

  explicit AdsSimulator(AdsConfig config = {});

  void SetListener(AdsListener listener) { listener_ = std::move(listener); }
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

  // Completes after `initSeconds`; an empty key never completes (logged), as the SDK refuses it.
  void Initialize(const std::string& sdkKey);
  [[nodiscard]] bool IsInitialized() const { return initialized_; }

  // The user the rewards are for (the ad networks' user id); every proof names it.
  void SetUserId(std::string userId) { userId_ = std::move(userId); }

  void SetHasUserConsent(bool consent);
  void SetDoNotSell(bool doNotSell);
  [[nodiscard]] bool HasUserConsent() const;
  [[nodiscard]] bool DoNotSell() const;

  void LoadInterstitial(const std::string& unit) { Load(AdFormat::Interstitial, unit); }
  void LoadRewarded(const std::string& unit) { Load(AdFormat::Rewarded, unit); }
  [[nodiscard]] bool IsInterstitialReady(const std::string& unit) const {
    return Ready(AdFormat::Interstitial, unit);
  }
  [[nodiscard]] bool IsRewardedReady(const std::string& unit) const {
    return Ready(AdFormat::Rewarded, unit);
  }
  void ShowInterstitial(const std::string& unit) { Show(AdFormat::Interstitial, unit); }
  void ShowRewarded(const std::string& unit) { Show(AdFormat::Rewarded, unit); }

  void CreateBanner(const std::string& unit);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);
  [[nodiscard]] bool IsBannerVisible(const std::string& unit) const;

  // Advances loads and start-up by `dt` seconds of game time.
  void Tick(double dt);
  // Game seconds until the next load or start-up ends; infinity when none is under way.
  [[nodiscard]] double NextDue() const;

  [[nodiscard]] const AdsConfig& config() const { return config_; }
  [[nodiscard]] int shownCount() const { return shown_; }

 private:
  enum class LoadState { None, Loading, Ready, Showing };
  struct Slot {
    LoadState state = LoadState::None;
    double left = 0;
  };
  struct Banner {
    bool created = false;
    bool loaded = false;
    bool visible = false;
    double left = 0;
  };
  void Load(AdFormat format, const std::string& unit);
  [[nodiscard]] bool Ready(AdFormat format, const std::string& unit) const;
  void Show(AdFormat format, const std::string& unit);
  void Finish(AdFormat format, const std::string& unit, AdOutcome outcome);
  [[nodiscard]] bool Fills(const std::string& unit) const;
  [[nodiscard]] std::string RewardProof(const std::string& unit) const;
  void SaveConsent() const;
  [[nodiscard]] std::filesystem::path consentFile() const;

  AdsConfig config_;
  AdsListener listener_;
  AdPresenter* presenter_ = nullptr;
  bool initializing_ = false;
  bool initialized_ = false;
  double initLeft_ = 0;
  bool consent_ = false;
  bool doNotSell_ = false;
  std::string userId_;
  std::map<std::pair<AdFormat, std::string>, Slot> slots_;
  std::map<std::string, Banner> banners_;
  int shown_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // pending presenter answers check it
};

}  // namespace engine
