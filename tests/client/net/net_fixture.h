#pragma once
// The request channel against a real backend on a free loopback port, with the game's popup and
// wait indicator on the stack, the built-in texts, and clocks the test moves.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/core/initialization.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_network_progress.h"
#include "client/data/data_manager.h"
#include "client/data/constants.h"
#include "client/data/table_source.h"
#include "client/net/backend_connection.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "client/net/ui_title.h"
#include "platform/json/fill.h"
#include "server/service.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {

class NetTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
    popup_ = gm().Push<UIBasePopup>(Initialization::kPOPUP);
    progress_ = gm().Push<UINetworkProgress>(Initialization::kNETWORK_PROGRESS);
    ASSERT_NE(popup_, nullptr);
    ASSERT_NE(progress_, nullptr);
    config_.db = tempDir() / "backend.db";
    config_.access_log = false;
    config_.threads = 4;
    config_.keep_alive_seconds = 0;
#ifdef VT_PACKED_CONTENT
    // The demo's tables price what the requests buy.
    config_.content = VT_PACKED_CONTENT;
#endif
    BindIdentity();
  }

  // What the game's composition binds for sign-in: the providers through FirebaseManager, and the
  // title after a sign-out. Again after the request channel is made anew.
  static void BindIdentity() {
    NetworkHooks& hooks = NetworkManager::Instance().Hooks();
    hooks.providerSignIn = [](kLOGIN_TYPE type, std::function<void(kAUTH_STATE)> done) {
      FirebaseManager::Instance().SignIn(type, std::move(done));
    };
    hooks.pushTitle = [] { GameManager::Instance().Push<UITitle>(Constants::kPREFAB_UI_TITLE); };
  }
  void TearDown() override {
    service_.reset();
    ScreenTest::TearDown();
  }

  // Starts the backend with `config_` and points the client at it.
  void StartBackend() {
    service_ = std::make_unique<backend::Service>(config_, [this] { return server_ms_.load(); });
    ASSERT_TRUE(service_->Start());
    const std::string base = service_->baseUrl();
    engine::BackendEndpoints endpoints{service_->functionsUrl(),
                                       base + "/identitytoolkit.googleapis.com/v1",
                                       base + "/securetoken.googleapis.com/v1",
                                       base + "/",
                                       service_->apiKey(),
                                       service_->testProviderKey(),
                                       base + "/offerwall/credit"};
    BackendConnection::Instance().Configure(endpoints, [this] { return client_s_.load(); });
  }

  // Server data, a guest sign-in and its get-all, as the title screen runs them.
  void SignInGuest() {
    bool got = false;
    nm().ReqGetServerData([&] { got = true; }, {});
    ASSERT_TRUE(FramesUntil([&] { return got; }));
    nm().SignIn(kLOGIN_TYPE::Guest);
    ASSERT_TRUE(FramesUntil([&] { return dm().HasUserData() && dm().UserData().DT != 0; }));
    Frames(2);
  }

  template <class F>
  bool FramesUntil(F done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Frames until no request is in flight: the wait indicator hides when the last one ends.
  bool Settle() {
    Frames(1);
    return FramesUntil([&] { return !progress_->gameObject().activeSelf(); });
  }

  // Sends one update and waits for it; true when its callback ran.
  bool Update(const NetworkManager::Json& packet) {
    bool ran = false;
    nm().ReqUpdateUserData(packet, [&] { ran = true; });
    EXPECT_TRUE(Settle());
    return ran;
  }

  // The client's records as JSON, without the session stamp a get-all renews. Lists stand for
  // sets and maps here, so they are compared in a sorted order.
  static nlohmann::json Records() {
    nlohmann::json j = engine::json::ToJson(dm().UserData());
    j.erase("DT");
    SortLists(j);
    return j;
  }
  static void SortLists(nlohmann::json& j) {
    if (j.is_object()) {
      for (auto& [key, value] : j.items()) SortLists(value);
    } else if (j.is_array()) {
      for (auto& value : j) SortLists(value);
      std::sort(j.begin(), j.end(),
                [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); });
    }
  }
  // What differs between two record sets, for failure messages.
  static std::string Diff(const nlohmann::json& from, const nlohmann::json& to) {
    return nlohmann::json::diff(from, to).dump();
  }
  // The records a fresh get-all gives, loaded the way sign-in loads them.
  nlohmann::json FreshRecords() {
    std::optional<std::string> text;
    nlohmann::json envelope = {
        {"UUID", BackendConnection::Instance().GetUUID()}, {"COUNTRY", "English"}, {"LOCAL_DT", "0"}};
    nm().StartRequest(NetworkManager::kFUNC_GET_ALL, envelope,
                      [&](const std::string& r, bool isError) { text = isError ? "" : r; });
    EXPECT_TRUE(FramesUntil([&] { return text.has_value(); }));
    EXPECT_TRUE(dm().SetUserData(text.value_or("")));
    return Records();
  }

#ifdef VT_DEMO_DIR
  // The client's tables from the demo's sources, the ones the backend prices by.
  static void UseDemoTables() {
    TableSource::SetReader([](std::string_view, std::string_view path,
                              std::string_view extension) -> std::optional<std::string> {
      std::ifstream in(std::string(VT_DEMO_DIR) + "/scripts/" + std::string(path) + std::string(extension));
      if (!in) return std::nullopt;
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    EXPECT_TRUE(dm().Initialization());
    TableSource::ResetReader();
  }
#endif

  static NetworkManager& nm() { return NetworkManager::Instance(); }
  static DataManager& dm() { return DataManager::Instance(); }
  bool PopupShown() const { return popup_->gameObject().activeSelf(); }

  backend::ServerConfig config_;
  std::unique_ptr<backend::Service> service_;
  std::atomic<std::int64_t> server_ms_{1'700'000'000'000};
  std::atomic<std::int64_t> client_s_{1'700'000'000};
  UIBasePopup* popup_ = nullptr;
  UINetworkProgress* progress_ = nullptr;
};

}  // namespace Vantor::testing
