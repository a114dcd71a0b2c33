/*
 * Simulates ad mediation as countdowns in game time: start-up and loads only set a remaining time,
 * and Tick lowers it and reports the result to the listener. A full-screen ad is tracked by format
 * and unit, going from loading to ready to showing; Finish returns it to none when the presenter
 * answers, so each show needs a new load. Loads and banner creation are ignored until start-up has
 * ended in a Tick. Banners instead keep separate created, loaded and visible flags, so showing one
 * may be asked for before its load ends.
 */
#include "platform/services/ads_simulator.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "platform/services/signed_record.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

// Listener fields may be left unset, and calling an empty std::function throws, so events go
// through this check.
template <class F, class... Args>
void Raise(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

}  // namespace

// A missing file or one that is not a JSON object leaves both consent flags false.
AdsSimulator::AdsSimulator(AdsConfig config) : config_(std::move(config)) {
  if (const auto text = ReadWholeFile(consentFile())) {
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
      consent_ = doc.value("has_user_consent", false);
      doNotSell_ = doc.value("do_not_sell", false);
    }
  }
}

std::filesystem::path AdsSimulator::consentFile() const {
  return config_.consentFile.empty() ? Folders::persistentData() / "ads_consent.json" : config_.consentFile;
}

void AdsSimulator::SaveConsent() const {
  const nlohmann::json doc = {{"has_user_consent", consent_}, {"do_not_sell", doNotSell_}};
  std::error_code ec;
  std::filesystem::create_directories(consentFile().parent_path(), ec);
  if (!WriteFileAtomically(consentFile(), doc.dump())) LogError("ads: could not keep the consent flags");
}

void AdsSimulator::SetHasUserConsent(bool consent) {
  consent_ = consent;
  SaveConsent();
}

void AdsSimulator::SetDoNotSell(bool doNotSell) {
  doNotSell_ = doNotSell;
  SaveConsent();
}

bool AdsSimulator::HasUserConsent() const { return consent_; }
bool AdsSimulator::DoNotSell() const { return doNotSell_; }

void AdsSimulator::Initialize(const std::string& sdkKey) {
  // A repeated call during start-up returns here, so it does not restart the countdown.
  if (initialized_ || initializing_) return;
  if (sdkKey.empty()) {
    LogWarning("ads: no SDK key is set; the mediation stays uninitialised");
    return;
  }
  initializing_ = true;
  initLeft_ = config_.initSeconds;
}

bool AdsSimulator::Fills(const std::string& unit) const {
  return std::find(config_.noFillUnits.begin(), config_.noFillUnits.end(), unit) == config_.noFillUnits.end();
}

void AdsSimulator::Load(AdFormat format, const std::string& unit) {
  if (!initialized_ || unit.empty()) return;
  // The first request for a format and unit creates its slot in state None. The same unit id used
  // for both formats gets two separate slots.
  Slot& slot = slots_[{format, unit}];
  if (slot.state != LoadState::None) return;  // already loading, ready or showing
  slot.state = LoadState::Loading;
  slot.left = config_.loadSeconds;
}

bool AdsSimulator::Ready(AdFormat format, const std::string& unit) const {
  const auto it = slots_.find({format, unit});
  return it != slots_.end() && it->second.state == LoadState::Ready;
}

void AdsSimulator::Show(AdFormat format, const std::string& unit) {
  const bool interstitial = format == AdFormat::Interstitial;
  const auto failed = [&](int code) {
    if (interstitial) {
      Raise(listener_.interstitialDisplayFailed, unit, code);
    } else {
      Raise(listener_.rewardedDisplayFailed, unit, code);
    }
  };
  // Only the failure is reported here; the slot is untouched, so a load under way goes on.
  if (!Ready(format, unit)) return failed(kErrorNotReady);
  Slot& slot = slots_[{format, unit}];
  if (presenter_ == nullptr) {
    // The loaded ad is given up, so the unit has to be loaded again before another try.
    slot.state = LoadState::None;
    return failed(kErrorNoPresenter);
  }
  // Set before any outside code runs. If the presenter answered at once and this came later, it
  // would overwrite the None set by Finish, and Load would then ignore the unit for good.
  slot.state = LoadState::Showing;
  ++shown_;
  // Raised before Present, so the displayed event precedes the hidden or failed one even when the
  // presenter answers immediately.
  if (interstitial) {
    Raise(listener_.interstitialDisplayed, unit);
  } else {
    Raise(listener_.rewardedDisplayed, unit);
  }
  const AdPresentation ad{format, unit, interstitial ? config_.interstitialSeconds : config_.rewardedSeconds};
  presenter_->Present(ad, [this, alive = std::weak_ptr<int>(alive_), format, unit](AdOutcome outcome) {
    if (!alive.expired()) Finish(format, unit, outcome);
  });
}

void AdsSimulator::Finish(AdFormat format, const std::string& unit, AdOutcome outcome) {
  // Reset ahead of the listener calls, so a handler can load the next ad for this unit straight
  // away; Load ignores a slot in any other state.
  slots_[{format, unit}].state = LoadState::None;  // a shown ad is used up
  if (format == AdFormat::Interstitial) {
    if (outcome == AdOutcome::FailedToDisplay)
      return Raise(listener_.interstitialDisplayFailed, unit, kErrorNotReady);
    return Raise(listener_.interstitialHidden, unit);
  }
  if (outcome == AdOutcome::FailedToDisplay)
    return Raise(listener_.rewardedDisplayFailed, unit, kErrorNotReady);
  // Completed raises the reward first and then hidden; Skipped raises hidden alone.
  if (outcome == AdOutcome::Completed) Raise(listener_.rewardReceived, unit, RewardProof(unit));
  Raise(listener_.rewardedHidden, unit);
}

std::string AdsSimulator::RewardProof(const std::string& unit) const {
  if (config_.rewardPrivateKeyPem.empty()) {
    LogWarning("ads: no reward signing key in the settings; the reward comes without a proof");
    return {};
  }
  // Wall-clock milliseconds, unlike the countdowns here, which run on the game time passed to
  // Tick.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const nlohmann::json body{{"id", "AD." + jwt::RandomHex(12)}, {"account", userId_}, {"unit", unit}, {"dt", now}};
  const auto record = signed_record::Sign(body, config_.rewardPrivateKeyPem);
  if (!record) {
    LogError("ads: the reward signing key does not sign; the reward comes without a proof");
    return {};
  }
  return record->dump();
}

void AdsSimulator::CreateBanner(const std::string& unit) {
  if (!initialized_ || unit.empty()) return;
  Banner& banner = banners_[unit];
  if (banner.created) return;
  banner.created = true;
  banner.left = config_.loadSeconds;
}

void AdsSimulator::ShowBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end() || !it->second.created) return;
  // Remembered even while the banner is loading; Tick hands the flag to the presenter once the
  // load ends.
  it->second.visible = true;
  if (it->second.loaded && presenter_ != nullptr) presenter_->SetBannerVisible(unit, true);
}

void AdsSimulator::HideBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  it->second.visible = false;
  if (presenter_ != nullptr) presenter_->SetBannerVisible(unit, false);
}

bool AdsSimulator::IsBannerVisible(const std::string& unit) const {
  const auto it = banners_.find(unit);
  return it != banners_.end() && it->second.loaded && it->second.visible && presenter_ != nullptr;
}

// Takes the smallest remaining time: with an interstitial at 0.3 and a banner at 0.1, the result
// is 0.1.
double AdsSimulator::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  if (initializing_) due = std::min(due, initLeft_);
  for (const auto& [key, slot] : slots_) {
    if (slot.state == LoadState::Loading) due = std::min(due, slot.left);
  }
  for (const auto& [unit, banner] : banners_) {
    // A banner that does not fill never ends its load, so counting it would hold the result at 0.
    // Full-screen slots need no such test, because theirs end with a failure event.
    if (banner.created && !banner.loaded && Fills(unit)) due = std::min(due, banner.left);
  }
  return std::max(due, 0.0);
}

void AdsSimulator::Tick(double dt) {
  if (initializing_) {
    initLeft_ -= dt;
    if (initLeft_ <= 0) {
      initializing_ = false;
      initialized_ = true;
      // Raised before the slots are advanced, so a load started by this handler also uses up the
      // current dt. With dt 1 and a load time of 0.5, such an ad becomes ready in this same call.
      Raise(listener_.initialized);
    }
  }
  // Collect first: a listener may start another load while this runs.
  std::vector<std::pair<AdFormat, std::string>> finished;
  for (auto& [key, slot] : slots_) {
    if (slot.state != LoadState::Loading) continue;
    slot.left -= dt;
    if (slot.left <= 0) finished.push_back(key);
  }
  for (const auto& [format, unit] : finished) {
    Slot& slot = slots_[{format, unit}];
    const bool fills = Fills(unit);
    // The state changes before the event, so a loaded handler may show the ad at once and a failed
    // handler may load again. That new load is not in the collected list and waits for a later
    // Tick.
    slot.state = fills ? LoadState::Ready : LoadState::None;
    if (format == AdFormat::Interstitial) {
      if (fills) {
        Raise(listener_.interstitialLoaded, unit);
      } else {
        Raise(listener_.interstitialLoadFailed, unit, kErrorNoFill);
      }
    } else {
      if (fills) {
        Raise(listener_.rewardedLoaded, unit);
      } else {
        Raise(listener_.rewardedLoadFailed, unit, kErrorNoFill);
      }
    }
  }
  std::vector<std::string> banners;
  for (auto& [unit, banner] : banners_) {
    if (!banner.created || banner.loaded) continue;
    banner.left -= dt;
    // A unit that does not fill leaves its banner unloaded and raises no event.
    if (banner.left <= 0 && Fills(unit)) {
      banner.loaded = true;
      banners.push_back(unit);
    }
  }
  for (const auto& unit : banners) {
    // Visibility is read now rather than when the list was collected, so a ShowBanner or
    // HideBanner made by an earlier handler in this loop counts.
    if (presenter_ != nullptr) presenter_->SetBannerVisible(unit, banners_[unit].visible);
    Raise(listener_.bannerLoaded, unit);
  }
}

}  // namespace engine
