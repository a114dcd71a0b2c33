/*
 * Lets a test drive the data manager without bundles, screens or a real clock. A test puts JSON
 * text in the table map, runs the manager, then reads what the hooks recorded. SetUp connects both
 * sides, so a derived SetUp calls it before touching the manager. The lambdas point back to the
 * fixture and may run only while it is alive.
 */
#pragma once
// A fresh DataManager per test, tables served from memory, and every hook recorded.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/data/data_manager.h"
#include "client/data/table_source.h"
#include "tests/support/engine_test.h"

namespace Vantor::testing {

class DataTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lookup key has the form that Table() writes, such as "Scripts:" plus path plus ".json".
    // A table that was not put in reads as nullopt.
    TableSource::SetReader([this](std::string_view bundle, std::string_view path,
                                  std::string_view extension) -> std::optional<std::string> {
      const auto it = tables.find(std::string(bundle) + ":" + std::string(path) + std::string(extension));
      if (it == tables.end()) return std::nullopt;
      return it->second;
    });
    DataHooks& h = dm().Hooks();
    h.setIgnoreAds = [this](bool ignore) { ignoreAds.push_back(ignore); };
    h.hideBanner = [this] { ++bannerHidden; };
    // Clears are counted apart, since clearing an empty list leaves no trace.
    h.clearKnownReceipts = [this] { receipts.clear(), ++receiptsCleared; };
    h.addKnownReceipt = [this](const std::string& product, std::int64_t time, const std::string& tx) {
      receipts.push_back(product + "@" + std::to_string(time) + "=" + tx);
    };
    h.mailChanged = [this] { ++mailChanged; };
    h.openShopPackageTab = [this] { ++shopOpened; };
    // popups keeps each text in order, but popupConfirm holds just the latest callback.
    h.showShortagePopup = [this](int text, std::function<void()> confirm) {
      popups.push_back(text);
      popupConfirm = std::move(confirm);
    };
    h.showToast = [this](const std::string& text) { toasts.push_back(text); };
    // 50026 keeps its placeholder so that tests see the name filled in.
    h.bundleText = [](int code) {
      return code == 50026 ? std::string("{0} feels closer") : "T" + std::to_string(code);
    };
    h.currentLanguage = [this] { return language; };
    h.serverTime = [this] { return now; };
  }

  static DataManager& dm() { return DataManager::Instance(); }
  void Table(const std::string& path, const std::string& text) { tables["Scripts:" + path + ".json"] = text; }

  std::map<std::string, std::string> tables;
  std::vector<bool> ignoreAds;
  int bannerHidden = 0;
  int receiptsCleared = 0;
  std::vector<std::string> receipts;
  int mailChanged = 0;
  int shopOpened = 0;
  std::vector<int> popups;
  std::function<void()> popupConfirm;
  std::vector<std::string> toasts;
  std::string language = "English";
  std::int64_t now = 0;
};

}  // namespace Vantor::testing
