#pragma once
// The story director over the real request channel and backend: its tables come from a small
// in-memory story or from the demo content the build packs.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "client/data/table_source.h"
#include "client/economy/ui_item_popup.h"
#include "client/story/script_manager.h"
#include "client/story/story_screens.h"
#include "client/vn/ui_entry_popup.h"
#include "client/vn/ui_select.h"
#include "platform/bundles/assets.h"
#include "platform/bundles/bundle.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"
#include "platform/ui/camera.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {

class StoryTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    auto* camera = scene().CreateObject("Main Camera");  // touches are picked through it, as in the game
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::UICamera>();
    TableSource::SetReader([this](std::string_view bundle, std::string_view path,
                                  std::string_view extension) -> std::optional<std::string> {
      if (bundle != "Scripts") return std::nullopt;
      const std::string key = std::string(path) + std::string(extension);
      if (demo_) {
        const auto asset = demo_->LoadAsset(std::string(kPrefix) + key, engine::AssetKind::kText);
        const auto* text = dynamic_cast<const engine::TextAsset*>(asset.get());
        return text != nullptr ? std::optional<std::string>(text->text) : std::nullopt;
      }
      const auto it = files_.find(key);
      return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }

  void TearDown() override {
    StoryScreens::GetHooks() = {};
    NetTest::TearDown();
  }

  // Tables and direction files by path ("Scripts/DIRECTION_SEQ.json").
  void Put(const std::string& path, std::string json) { files_[path] = std::move(json); }
  // A direction file of `rows` rows (INDEX 1..rows) and its script file with one line per row.
  void PutDirection(const std::string& name, int rows, const std::string& extraOfRow = "") {
    std::string dir = "[";
    std::string scr = "[";
    for (int i = 1; i <= rows; ++i) {
      const std::string sep = i > 1 ? "," : "";
      dir += sep + R"({"INDEX": )" + std::to_string(i) + extraOfRow + "}";
      scr +=
          sep + R"({"INDEX": )" + std::to_string(i) + R"(, "SCRIPT": "line )" + std::to_string(i) + R"("})";
    }
    Put("Scripts/DIR_" + name + ".json", dir + "]");
    Put("Scripts/English/SCR_" + name + ".json", scr + "]");
  }

  // Reads the tables from the packed demo scripts bundle; false when the build packed none.
  bool UseDemoContent() {
    const auto bytes = engine::ReadWholeFile(engine::Folders::builtinFiles() / "scripts");
    if (!bytes) return false;
    std::string error;
    demo_ = engine::Bundle::Open("scripts", std::vector<std::uint8_t>(bytes->begin(), bytes->end()), error);
    return demo_ != nullptr && dm().Initialization();
  }

  static ScriptManager& director() {
    ScriptManager& d = ScriptManager::Instance();
    d.Initialization();
    return d;
  }
  static USER_DATA& user() { return dm().UserData(); }
  UIItemPopup* itemPopup() { return gm().GetObject<UIItemPopup>(); }
  bool RequestInFlight() const { return progress_->gameObject().activeSelf(); }

 private:
  static constexpr const char* kPrefix = "Assets/Editor Default Resources/BundleResources/";
  std::map<std::string, std::string> files_;
  std::shared_ptr<engine::Bundle> demo_;
};

}  // namespace Vantor::testing
