#pragma once
// The random offset of a shaking camera or button: drawn evenly from -5 to 5 units.

#include <random>

namespace Vantor {

inline float ShakeOffset() {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_real_distribution<float>(-5.0f, 5.0f)(random);
}

}  // namespace Vantor
