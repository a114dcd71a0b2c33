#pragma once
// PushManager: the local reminders that bring a lapsed player back (after 5, 10, 15 and 30 days
// away, and when a running investigation finishes). The lobby schedules them when the app loses
// focus and cancels them when it returns.

#include <cstdint>
#include <random>
#include <string>

#include "client/core/singleton.h"

namespace Vantor {

class PushManager : public SingletonObject<PushManager> {
 public:
  static constexpr int kID_LAST_CONNECTION_5_DAYS = 4000;
  static constexpr int kID_LAST_CONNECTION_10_DAYS = 4001;
  static constexpr int kID_LAST_CONNECTION_15_DAYS = 4002;
  static constexpr int kID_LAST_CONNECTION_30_DAYS = 4003;
  static constexpr int kID_INVESTIGATION = 5000;
  static constexpr int kDAY_SECOND = 86400;
  static constexpr const char* kTITLE = "Veridane";

  // The plug-in with the app's package identifier, then RemoveLocalPush.
  void Initialization();
  // Nothing with the push setting off; else the four reminders, and the investigation's when one runs.
  void AddLocalPush();
  // Cancels 4000, 4001, 4002, 4003 and 5000, in that order.
  void RemoveLocalPush();
  // One notification with the game's title; the low 32 bits of `time` are passed on.
  void AddLocalPush(int id, const std::string& message, std::int64_t time);

  void SetRandomSeed(unsigned seed) { m_Random.seed(seed); }

 private:
  friend class SingletonObject<PushManager>;
  PushManager() = default;

  std::mt19937 m_Random{std::random_device{}()};
};

}  // namespace Vantor
