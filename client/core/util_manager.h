#pragma once
// UtilManager: small rules many screens share: time windows and remaining times, the percent
// chance, touch picking through a camera, screen pixels to UI units and back, the support mail,
// the vibration switch, URL escaping, GUIDs and row layout. Times are milliseconds since
// 1970-01-01 00:00 UTC; 0 means "not set" where the rules say so.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "client/core/date_time.h"
#include "client/core/singleton.h"
#include "client/core/tags.h"
#include "platform/scene/math.h"

namespace engine {
class Animation;
struct AnimationState;
class SceneObject;
class UICamera;
}  // namespace engine

namespace Vantor {

class UtilManager : public SingletonObject<UtilManager> {
 public:
  bool m_bVibrate = true;

  // Time rules.
  [[nodiscard]] DateTime ParseToLocalTime(std::int64_t t) const { return DateTime::Local(t); }
  // 0 when either is 0; otherwise local(a) - local(b) in seconds.
  [[nodiscard]] double GetDifferentSec(std::int64_t a, std::int64_t b) const;
  // local(end) + addSec - local(now) in seconds; negative once passed.
  [[nodiscard]] double GetRemainTime(std::int64_t now, std::int64_t end, double addSec) const;
  // start <= check <= end on the local clock; a 0 bound leaves that side open.
  [[nodiscard]] bool IsValidTime(std::int64_t start, std::int64_t check, std::int64_t end) const;
  // True when `other` is not set or falls on another local calendar day than `now`.
  [[nodiscard]] bool IsDifferentDay(std::int64_t now, std::int64_t other) const;

  // True when `rate` >= a whole number drawn evenly from 1 to 100.
  bool CheckRate(int rate);
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // One vibration of the platform's default length, when ms > 0 and vibration is on. The desktop
  // has no motor: it counts them and notes them in the debug log.
  void Vibrator(long long ms);
  [[nodiscard]] int vibrationCount() const { return vibrations_; }

  [[nodiscard]] engine::SceneObject* FindObject(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* FindObject(kTAG tag) const;

  // The object of the topmost touch area under the pointer (or a screen point), or none.
  [[nodiscard]] engine::SceneObject* GetTouchObject(const engine::UICamera* camera) const;
  [[nodiscard]] engine::SceneObject* GetTouchObject(const engine::UICamera* camera, float x, float y) const;

  // Screen pixels (from the bottom-left corner) to UI units and back; see the flag's meaning in
  // each: `corrected` gives one scale for both axes in InputPosToUIPos, and two in UIPosToInputPos.
  [[nodiscard]] engine::Vec3 InputPosToUIPos(float x, float y, bool corrected) const;
  [[nodiscard]] engine::Vec3 UIPosToInputPos(float x, float y, bool corrected) const;

  // Opens a new mail to the support address with the diagnostics block and the body. Returns
  // whether the desktop's opener took it; a failure is logged, never fatal.
  bool SendToMail(const std::string& address, const std::string& subject, const std::string& body,
                  const std::string& uuid, const std::string& loginType, long long bundleVersion);
  // The mail text SendToMail builds (before escaping).
  [[nodiscard]] static std::string MailText(const std::string& body, const std::string& uuid,
                                            const std::string& loginType, long long bundleVersion);
  // How "mailto:" addresses are opened; by default the desktop's opener.
  using Opener = std::function<bool(const std::string& url, std::string& error)>;
  void SetOpener(Opener opener) { opener_ = std::move(opener); }

  // Percent-encoding of everything but letters, digits and "-_.~"; a space is "%20".
  [[nodiscard]] static std::string EscapeURL(std::string_view text);
  // 16 random bytes in Base64 with every "/" removed.
  [[nodiscard]] static std::string GetNewGuid();
  // The n-th (from 1) state of an animation, or none.
  [[nodiscard]] static engine::AnimationState* GetAnimationState(engine::Animation* animation, int n);
  [[nodiscard]] static float GetFirstObjectPositionX(float cellWidth, int count) {
    return static_cast<float>(count - 1) * -0.5F * cellWidth;
  }
  [[nodiscard]] static float GetFirstObjectPositionY(float cellHeight, int count) {
    return static_cast<float>(count - 1) * 0.5F * cellHeight;
  }

 private:
  // The device and game sizes of the game manager, or the device's and the design size.
  void Sizes(float& dw, float& dh, float& gw, float& gh) const;

  std::mt19937 random_{std::random_device{}()};
  int vibrations_ = 0;
  Opener opener_;
};

template <class T>
T* UtilManager::FindObject(kTAG tag) const {
  engine::SceneObject* o = FindObject(EnumName(tag));
  return o == nullptr ? nullptr : o->GetComponent<T>();
}

}  // namespace Vantor
