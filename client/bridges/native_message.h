#pragma once
// Answers of the platform activity reach the game by scene-object name and method name, as text.
// A component that takes such answers implements NativeMessageReceiver.

#include <string>
#include <string_view>

namespace Vantor {

class NativeMessageReceiver {
 public:
  // True when the method is one this receiver answers to.
  virtual bool OnNativeMessage(std::string_view method, const std::string& arg) = 0;

 protected:
  ~NativeMessageReceiver() = default;
};

// Delivers to the first receiver on the named object that takes the method. False (logged) when
// no object has the name or none of its components takes it.
bool SendNativeMessage(const std::string& object, const std::string& method, const std::string& arg);

}  // namespace Vantor
