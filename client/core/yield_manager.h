#pragma once
// YieldManager: reusable waits of a number of seconds for step-wise tasks.
//
//   co_await YieldManager::Instance().GetYield(0.5F);

#include <map>

#include "client/core/singleton.h"
#include "platform/scene/task.h"

namespace Vantor {

class YieldManager : public SingletonObject<YieldManager> {
 public:
  // Made on first request and reused after.
  const engine::Seconds& GetYield(float seconds) {
    return m_YieldDic.try_emplace(seconds, static_cast<double>(seconds)).first->second;
  }
  void Clear() { m_YieldDic.clear(); }
  [[nodiscard]] std::size_t Count() const { return m_YieldDic.size(); }

 private:
  std::map<float, engine::Seconds> m_YieldDic;
};

}  // namespace Vantor
