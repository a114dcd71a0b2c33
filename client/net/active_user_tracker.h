#pragma once
// ActiveUserTracker: tells the backend, at most once a minute, that the signed-in player is
// active. It checks once a second; a failed report is tried again by a later check.

#include <cstdint>

#include "client/core/singleton.h"
#include "platform/scene/task.h"

namespace Vantor {

class ActiveUserTracker : public SingletonGameObject<ActiveUserTracker> {
 public:
  static constexpr std::int64_t kREPORT_INTERVAL_MS = 60'000;

  void Update() override;
  // Reports when the server asks for it and a minute has passed since the last report.
  void Check();
  // True UTC milliseconds: the server's time plus the app's elapsed time, without a zone offset.
  [[nodiscard]] static std::int64_t Now();
  [[nodiscard]] bool IsReporting() const { return m_IsNetworkConnect; }

 private:
  engine::Task Report(std::int64_t now);

  float m_Tick = 0;
  bool m_IsNetworkConnect = false;
};

}  // namespace Vantor
