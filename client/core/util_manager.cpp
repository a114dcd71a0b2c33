/*
 * Gathers mostly stateless helpers for time, chance, touch, coordinates, mail and identifiers.
 * Time rules convert to local DateTime values before comparing. Both coordinate conversions take
 * their scales from Sizes, and SendToMail chains MailText and EscapeURL before handing the link to
 * an opener. The state kept is the random engine behind CheckRate, the vibration switch and
 * counter, and an optional replacement opener.
 */
#include "client/core/util_manager.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/crypto/crypto.h"
#include "platform/log/log.h"
#include "platform/render/open_url.h"
#include "platform/scene/scene.h"
#include "platform/ui/animation.h"
#include "platform/ui/camera.h"

namespace Vantor {

double UtilManager::GetDifferentSec(std::int64_t a, std::int64_t b) const {
  // An unset time yields 0, which callers cannot tell apart from two equal times.
  if (a == 0 || b == 0) return 0;
  return DateTime::Local(a) - DateTime::Local(b);
}

double UtilManager::GetRemainTime(std::int64_t now, std::int64_t end, double addSec) const {
  return (DateTime::Local(end) - DateTime::Local(now)) + addSec;
}

bool UtilManager::IsValidTime(std::int64_t start, std::int64_t check, std::int64_t end) const {
  const DateTime c = DateTime::Local(check);
  // A bound of 0 passes its side without a comparison, so with both bounds 0 every time is valid.
  const bool after_start = start == 0 || c - DateTime::Local(start) >= 0;
  const bool before_end = end == 0 || DateTime::Local(end) - c >= 0;
  return after_start && before_end;
}

bool UtilManager::IsDifferentDay(std::int64_t now, std::int64_t other) const {
  // An unset time counts as another day, so a check made for the first time passes.
  if (other == 0) return true;
  const DateTime a = DateTime::Local(now);
  const DateTime b = DateTime::Local(other);
  // The whole calendar date: the 5th of two different months is two different days.
  return a.day != b.day || a.month != b.month || a.year != b.year;
}

bool UtilManager::CheckRate(int rate) {
  std::uniform_int_distribution<int> draw(1, 100);
  // A rate of 30 succeeds on draws 1 to 30, which is 30 percent; 0 or less never succeeds, and 100
  // or more always does.
  return rate >= draw(random_);
}

void UtilManager::Vibrator(long long ms) {
  // A call rejected here does not raise the vibration count either.
  if (ms <= 0 || !m_bVibrate) return;
  ++vibrations_;
  engine::LogDebug("vibrate (the desktop has no motor)");
}

engine::SceneObject* UtilManager::FindObject(std::string_view tag) const {
  engine::Scene* scene = engine::Scene::Current();
  return scene == nullptr || tag.empty() ? nullptr : scene->FindWithTag(tag);
}

engine::SceneObject* UtilManager::GetTouchObject(const engine::UICamera* camera) const {
  const engine::Vec2 p = engine::Input::mousePosition();
  return GetTouchObject(camera, p.x, p.y);
}

engine::SceneObject* UtilManager::GetTouchObject(const engine::UICamera* camera, float x, float y) const {
  return camera == nullptr ? nullptr : camera->Raycast({x, y});
}

void UtilManager::Sizes(float& dw, float& dh, float& gw, float& gh) const {
  const auto& d = engine::Device::info();
  dw = static_cast<float>(d.screenWidth);
  dh = static_cast<float>(d.screenHeight);
  gw = 720;
  gh = 1280;
  if (GameManager* gm = GameManager::Existing()) {
    const engine::Vec2 device = gm->DeviceScreenSize();
    const engine::Vec2 game = gm->GameScreenSize();
    // Each pair is replaced only when both of its parts are above zero, so the device's own size
    // and 720 by 1280 stand in otherwise. A zero game size would make the conversions divide by
    // zero.
    if (device.x > 0 && device.y > 0) {
      dw = device.x;
      dh = device.y;
    }
    if (game.x > 0 && game.y > 0) {
      gw = game.x;
      gh = game.y;
    }
  }
}

engine::Vec3 UtilManager::InputPosToUIPos(float x, float y, bool corrected) const {
  float dw = 0, dh = 0, gw = 0, gh = 0;
  Sizes(dw, dh, gw, gh);
  const float s = dw / gw;
  const float sy = corrected ? s : dh / gh;
  // The origin moves from the corner to the screen's centre. On a 1080 by 2400 device with a 720
  // by 1280 game, s is 1.5 and the top right corner becomes (360, 800) when corrected; otherwise
  // sy is 1.875 and it becomes (360, 640).
  return {(x - dw / 2) / s, (y - dh / 2) / sy, 0};
}

engine::Vec3 UtilManager::UIPosToInputPos(float x, float y, bool corrected) const {
  float dw = 0, dh = 0, gw = 0, gh = 0;
  Sizes(dw, dh, gw, gh);
  const float s = dw / gw;
  // The flag works the other way round from InputPosToUIPos, so undoing that call takes the
  // opposite value: on the same screen, (360, 800) with false gives 1.5 * 800 + 1200 = 2400 for y.
  const float sy = corrected ? dh / gh : s;
  return {s * x + dw / 2, sy * y + dh / 2, 0};
}

std::string UtilManager::MailText(const std::string& body, const std::string& uuid,
                                  const std::string& loginType, long long bundleVersion) {
  const std::string rule(42, '-');
  const auto& d = engine::Device::info();
  std::string text;
  for (const std::string& item :
       {rule, "ID : " + uuid, "DEVICE MODEL : " + d.model, "VERSION : " + d.appVersion,
        "BUNDLE VERSION : " + std::to_string(bundleVersion), "PLATFORM : " + d.platform,
        "LOGIN : " + loginType, rule}) {
    text += "<br>\n" + item;
  }
  // The body follows the closing rule directly; a line break between them has to come from the
  // body itself.
  return text + body;
}

bool UtilManager::SendToMail(const std::string& address, const std::string& subject, const std::string& body,
                             const std::string& uuid, const std::string& loginType, long long bundleVersion) {
  // The address is escaped too (but for its "@"), so nothing in it can add fields to the mail.
  std::string to = EscapeURL(address);
  // Only an escaped "@" matches here. A literal "%40" in the address was escaped to "%2540", which
  // does not contain "%40" and so stays as it is.
  for (std::size_t at = to.find("%40"); at != std::string::npos; at = to.find("%40", at + 1))
    to.replace(at, 3, "@");
  const std::string url = "mailto:" + to + "?subject=" + EscapeURL(subject) +
                          "&body=" + EscapeURL(MailText(body, uuid, loginType, bundleVersion));
  std::string error;
  bool opened = false;
  // An opener given through SetOpener takes the place of the platform's, and both report failure
  // through error.
  if (opener_) {
    opened = opener_(url, error);
  } else {
    opened = engine::OpenUrl(url, error);
  }
  if (!opened) engine::LogWarning("support mail: the mail program did not open ({})", error);
  return opened;
}

std::string UtilManager::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte, so the string never has to grow in the loop.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Where char is signed, bytes above 127 would be negative and index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // Works byte by byte, high half first: the UTF-8 bytes C3 A9 become "%C3%A9".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UtilManager::GetNewGuid() {
  std::uint8_t bytes[16];
  // If the crypto source fails, the bytes come from std::random_device, so a value is still
  // returned.
  if (!engine::crypto::RandomBytes(bytes)) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4, random
  // Sets the top two bits to 10, the standard GUID variant: 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string out = engine::crypto::Base64Encode({reinterpret_cast<const char*>(bytes), sizeof bytes});
  // Each removed "/" shortens the result, so its length varies and must not be relied on.
  std::erase(out, '/');
  return out;
}

engine::AnimationState* UtilManager::GetAnimationState(engine::Animation* animation, int n) {
  // Callers count from 1 and GetState from 0, so n = 1 asks for state 0.
  return animation == nullptr ? nullptr : animation->GetState(n - 1);
}

}  // namespace Vantor
