#pragma once
// The desktop's stand-in for the app's own platform activity: methods called by name with text
// arguments, answers sent back later (on the main thread, next frame) to a scene object by name
// through the message sink the game installs.
//
//   "InitFacebook"                          no arguments
//   "ShareWithFacebook" / "ShareWithInstagram" (png path): the picture is kept as the post under
//                                           the data folder's "Shared/<service>/", then the share's
//                                           object gets OnPostResult "Success" (or "Error" when the
//                                           file is missing or no PNG)
//   "RegistLocalPush" (id, title, text, seconds), "UnregistLocalPush" (id)
//   "getLaunchIntentForPackage" (package): whether the package is in the installed list
//   "quit": ends the app
// Any other method, or missing or malformed arguments, fails the call as the platform would.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LocalNotificationStore;

struct ActivityConfig {
  std::vector<std::string> installedPackages;              // what IsInstalled answers yes to
  std::filesystem::path sharedFolder;                      // empty: the data folder's "Shared"
  std::string facebookObject = "Fablemint::VtFacebook";    // who hears a Facebook share's result
  std::string instagramObject = "Fablemint::VtInstagram";  // who hears an Instagram share's result
};

struct ActivityCall {
  bool ok = false;
  std::string error;  // why the call failed
  std::string value;  // the method's return value, when it has one
};

class DesktopActivity {
 public:
  using MessageSink =
      std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;

  DesktopActivity(ActivityConfig config, std::shared_ptr<LocalNotificationStore> notifications);

  void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

  ActivityCall Call(const std::string& method, const std::vector<std::string>& args = {});
  [[nodiscard]] bool IsInstalled(const std::string& package) const;

  // The posts kept so far, oldest first.
  [[nodiscard]] std::vector<std::filesystem::path> SharedPosts(const std::string& service) const;
  [[nodiscard]] bool facebookInitialised() const { return facebook_ready_; }
  [[nodiscard]] const ActivityConfig& config() const { return config_; }

 private:
  ActivityCall Share(const std::string& service, const std::string& object,
                     const std::vector<std::string>& args);
  void Answer(const std::string& object, const std::string& method, const std::string& arg);
  [[nodiscard]] std::filesystem::path SharedFolder() const;

  ActivityConfig config_;
  std::shared_ptr<LocalNotificationStore> notifications_;
  MessageSink sink_;
  bool facebook_ready_ = false;
};

}  // namespace engine
