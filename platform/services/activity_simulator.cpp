#include "platform/services/activity_simulator.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/app/app.h"
#include "platform/app/dispatcher.h"
#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "platform/services/local_notifications_store.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/folders.h"

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool IsPng(const std::filesystem::path& file) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::ifstream in(file, std::ios::binary);
  char head[8] = {};
  if (!in.read(head, 8)) return false;
  return std::equal(std::begin(head), std::end(head), std::begin(kSignature),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

ActivityCall Fail(std::string error) { return {false, std::move(error), {}}; }
ActivityCall Done(std::string value = {}) { return {true, {}, std::move(value)}; }

}  // namespace

DesktopActivity::DesktopActivity(ActivityConfig config, std::shared_ptr<LocalNotificationStore> notifications)
    : config_(std::move(config)), notifications_(std::move(notifications)) {}

ActivityCall DesktopActivity::Call(const std::string& method, const std::vector<std::string>& args) {
  if (method == "InitFacebook") {
    facebook_ready_ = true;
    return Done();
  }
  if (method == "ShareWithFacebook") return Share("facebook", config_.facebookObject, args);
  if (method == "ShareWithInstagram") return Share("instagram", config_.instagramObject, args);
  if (method == "RegistLocalPush") {
    std::int32_t id = 0;
    std::int64_t seconds = 0;
    if (args.size() != 4 || !ParseNumber(args[0], id) || !ParseNumber(args[3], seconds)) {
      return Fail("RegistLocalPush takes (id, title, text, seconds)");
    }
    if (!notifications_) return Fail("no notification service");
    notifications_->Schedule(id, args[1], args[2], seconds);
    return Done();
  }
  if (method == "UnregistLocalPush") {
    std::int32_t id = 0;
    if (args.size() != 1 || !ParseNumber(args[0], id)) return Fail("UnregistLocalPush takes (id)");
    if (!notifications_) return Fail("no notification service");
    notifications_->Cancel(id);
    return Done();
  }
  if (method == "getLaunchIntentForPackage") {
    if (args.size() != 1) return Fail("getLaunchIntentForPackage takes (package)");
    return IsInstalled(args[0]) ? Done("intent:" + args[0]) : Done();
  }
  if (method == "quit") {
    if (App* app = App::Current()) app->Quit();
    return Done();
  }
  return Fail("no method " + method);
}

bool DesktopActivity::IsInstalled(const std::string& package) const {
  return !package.empty() && std::find(config_.installedPackages.begin(), config_.installedPackages.end(),
                                       package) != config_.installedPackages.end();
}

std::filesystem::path DesktopActivity::SharedFolder() const {
  return config_.sharedFolder.empty() ? Folders::persistentData() / "Shared" : config_.sharedFolder;
}

ActivityCall DesktopActivity::Share(const std::string& service, const std::string& object,
                                    const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail("a share takes (png path)");
  const std::filesystem::path source = args[0];
  if (!IsPng(source)) {
    LogInfo("activity: {} share Error", service);
    Answer(object, "OnPostResult", "Error");
    return Done();
  }
  // The post is kept once the sheet says so; the activity answers then, as the platform's own would.
  ConfirmShare(service, [sink = sink_, service, object, source,
                         folder = SharedFolder() / service](ShareChoice choice) {
    std::string result = choice == ShareChoice::Cancel ? "Cancel" : "Error";
    if (choice == ShareChoice::Post) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::filesystem::path target = folder / ("post-" + jwt::RandomHex(8) + ".png");
      std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
      result = ec ? "Error" : "Success";
    }
    LogInfo("activity: {} share {}", service, result);
    Dispatcher::Post([sink, object, result] {
      if (sink) sink(object, "OnPostResult", result);
    });
  });
  return Done();
}

std::vector<std::filesystem::path> DesktopActivity::SharedPosts(const std::string& service) const {
  std::vector<std::filesystem::path> posts;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(SharedFolder() / service, ec)) {
    posts.push_back(entry.path());
  }
  std::sort(posts.begin(), posts.end(), [](const auto& a, const auto& b) {
    std::error_code e;
    return std::filesystem::last_write_time(a, e) < std::filesystem::last_write_time(b, e);
  });
  return posts;
}

void DesktopActivity::Answer(const std::string& object, const std::string& method, const std::string& arg) {
  Dispatcher::Post([sink = sink_, object, method, arg] {
    if (sink) sink(object, method, arg);
  });
}

}  // namespace engine
