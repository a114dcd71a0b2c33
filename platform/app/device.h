#pragma once
// Facts about the device the game runs on. The desktop fills them from the window and the system;
// tests set them to the phone they stand for.

#include <string>

namespace engine {

enum class Orientation { kPortrait, kLandscape };

struct DeviceInfo {
  int screenWidth = 720;   // pixels
  int screenHeight = 1280;
  Orientation orientation = Orientation::kPortrait;
  std::string model = "Desktop";
  std::string platform = "Desktop";  // "Android", "IPhonePlayer" on phones
  std::string systemLanguage = "English";
  std::string appVersion = "0.1.0";
  std::string deviceId;  // stable per install; filled by storage on first run
};

class Device {
 public:
  static DeviceInfo& info();
  static void Reset();
  // Reads the system language from the environment (LANG/LC_ALL) as an English language name.
  static std::string LanguageFromEnvironment();
};

}  // namespace engine
