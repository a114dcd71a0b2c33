#pragma once
// A fixture for screens: templates come from an in-memory table instead of resources/.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "client/core/game_manager.h"
#include "platform/app/input.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"
#include "tests/support/engine_test.h"

namespace Vantor::testing {

class ScreenTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Templates::SetSource([this](std::string_view path) -> std::optional<std::string> {
      const auto it = templates_.find(std::string(path));
      if (it != templates_.end()) return it->second;
      // Everything else from the built-in resources, as the game reads them.
      std::ifstream in(engine::Folders::resources() / (std::string(path) + ".json"), std::ios::binary);
      if (!in) return std::nullopt;
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    });
  }
  // Adds a template made of one node carrying `component` with `fields`.
  void AddTemplate(const std::string& path, const std::string& component, const std::string& fields = "{}") {
    templates_[path] = R"({"name": "Root", "components": [{"type": ")" + component + R"(", "fields": )" + fields +
                       "}]}";
    engine::Templates::ClearCache();
  }
  void AddTemplateJson(const std::string& path, std::string json) {
    templates_[path] = std::move(json);
    engine::Templates::ClearCache();
  }
  GameManager& gm() { return GameManager::Instance(); }
  // A UI root tagged as the game's, made the registry's and the pools' default parent.
  engine::Transform* MakeUIRoot() {
    auto* root = scene().CreateObject("UI Root");
    root->SetTag("UIRoot");
    gm().SetUIRootTag("UIRoot");
    return &root->transform();
  }
  void PressBack() {
    engine::Input::PostKey(engine::Key::kBack);
    Frames(1);
  }

 private:
  std::map<std::string, std::string> templates_;
};

}  // namespace Vantor::testing
