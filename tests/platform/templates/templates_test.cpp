/*
 * Exercises turning JSON templates into scene objects: fields set by name, references resolved by
 * node path, and handler strings tied to methods. The three components publish their members
 * through Describe, and the fixture adds them to a registry of its own, which Make passes in along
 * with a fixed path. One test loads from a temporary folder through Templates::Instantiate and the
 * global registry, and another supplies a nested template through a source callback. Outcomes are
 * read as a root plus a list of errors, or as a TemplateError in strict mode.
 */
#include "platform/templates/templates.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/scene.h"
#include "platform/storage/folders.h"
#include "platform/log/log.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class Caption : public Component {
 public:
  std::string text;
  int size = 24;
  Color color;
  static void Describe(ComponentType<Caption>& t) {
    t.Field("text", &Caption::text);
    t.Field("size", &Caption::size);
    t.Field("color", &Caption::color);
  }
};

class Button : public Component {
 public:
  engine::Handler onClick;
  static void Describe(ComponentType<Button>& t) { t.Field("onClick", &Button::onClick); }
};

// The JSON names differ from the members they set, so m_lbTitle fills title and kDelay fills
// delay; changing a string here breaks the documents below.
class Screen : public Component {
 public:
  Caption* title = nullptr;
  SceneObject* panel = nullptr;
  std::vector<Caption*> rows;
  float delay = 0.5F;
  Vec3 offset;
  int clicks = 0;
  // Captured in Awake because a check after instantiation could not tell whether title was bound
  // before or after Awake ran.
  bool title_bound_at_awake = false;
  void Awake() override { title_bound_at_awake = title != nullptr; }
  void OnTouchPlay() { ++clicks; }
  static void Describe(ComponentType<Screen>& t) {
    t.Field("m_lbTitle", &Screen::title);
    t.Field("m_goPanel", &Screen::panel);
    t.Field("m_listRows", &Screen::rows);
    t.Field("kDelay", &Screen::delay);
    t.Field("kOffset", &Screen::offset);
    t.Handler("OnTouchPlay", &Screen::OnTouchPlay);
  }
};

class TemplatesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registry_.Add<Caption>("Caption");
    registry_.Add<Button>("Button");
    registry_.Add<Screen>("Screen");
  }
  InstantiateResult Make(const std::string& text) {
    return Templates::TryInstantiateJson(nlohmann::json::parse(text), "Prefabs/UI/UITest", nullptr, registry_);
  }
  ComponentRegistry registry_;
};

// Paths in the fields start below the node holding the component: Panel/Title is the root's child
// Panel and then its child Title. Row1 is inactive, so a reference to an inactive node is covered
// too.
constexpr const char* kScreen = R"({
  "name": "UITest", "tag": "Screen", "layer": "UI",
  "components": [{"type": "Screen", "fields": {
      "m_lbTitle": "Panel/Title", "m_goPanel": "Panel", "m_listRows": ["Panel/Row0", "Panel/Row1"],
      "kDelay": 1.25, "kOffset": [1, 2, 3]}}],
  "children": [{"name": "Panel", "position": [0, 100], "children": [
      {"name": "Title", "components": [{"type": "Caption", "fields": {"text": "Case 1", "size": 40, "color": "#2C2F50"}}]},
      {"name": "Row0", "components": [{"type": "Caption"}]},
      {"name": "Row1", "active": false, "components": [{"type": "Caption"}]},
      {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": "Screen.OnTouchPlay"}}]}
  ]}]
})";

TEST_F(TemplatesTest, BindsFieldsReferencesAndHandlersBeforeAwake) {
  auto r = Make(kScreen);
  // front() is evaluated only when the assertion fails, which means the list is not empty.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_NE(r.root, nullptr);
  auto* screen = r.root->GetComponent<Screen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->title_bound_at_awake);
  EXPECT_EQ(screen->title->text, "Case 1");
  EXPECT_EQ(screen->title->size, 40);
  EXPECT_EQ(screen->title->color, Color::FromRgba8(0x2C, 0x2F, 0x50));
  EXPECT_EQ(screen->panel->name(), "Panel");
  EXPECT_EQ(screen->panel->transform().localPosition, (Vec3{0, 100, 0}));
  ASSERT_EQ(screen->rows.size(), 2U);
  EXPECT_FALSE(screen->rows[1]->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(screen->delay, 1.25F);
  EXPECT_EQ(screen->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(r.root->tag(), "Screen");
  EXPECT_EQ(r.root->layer(), 5);

  // The button names Screen, which sits on the root two levels up, so two calls raise the counter
  // on that component to 2.
  auto* play = r.root->transform().Find("Panel/Play")->gameObject().GetComponent<Button>();
  play->onClick();
  play->onClick();
  EXPECT_EQ(screen->clicks, 2);
  DestroyImmediate(r.root);
  play = nullptr;
}

TEST_F(TemplatesTest, NamesThatDoNotBindAreReportedWithThePathAndTheName) {
  struct Case {
    std::string doc;
    std::string expected;
  };
  // Each document holds exactly one mistake, since the loop expects one error. In the "." case the
  // path resolves to node A itself, which exists but has no Caption, unlike Missing, which names
  // no node.
  const std::vector<Case> cases = {
      {R"({"name":"A","components":[{"type":"Caption","fields":{"txet":"x"}}]})", "unknown field \"txet\""},
      {R"({"name":"A","components":[{"type":"Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name":"A","components":[{"type":"Screen"},{"type":"Button","fields":{"onClick":"Screen.OnTouchPlya"}}]})",
       "unknown handler \"OnTouchPlya\""},
      {R"({"name":"A","components":[{"type":"Button","fields":{"onClick":"Screen.OnTouchPlay"}}]})", "no Screen to call"},
      {R"({"name":"A","components":[{"type":"Screen","fields":{"m_lbTitle":"Missing"}}]})", "no node \"Missing\""},
      {R"({"name":"A","components":[{"type":"Screen","fields":{"m_lbTitle":"."}}]})", "has no Caption"},
      {R"({"name":"A","components":[{"type":"Caption","fields":{"size":"big"}}]})", "expected integer"},
      {R"({"name":"A","colour":"red"})", "unknown node key \"colour\""},
  };
  for (const auto& c : cases) {
    auto r = Make(c.doc);
    ASSERT_EQ(r.errors.size(), 1U) << c.doc;
    EXPECT_NE(r.errors[0].find("Prefabs/UI/UITest"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
    if (r.root != nullptr) DestroyImmediate(r.root);
  }
}

TEST_F(TemplatesTest, StrictInstantiateThrowsAndLeavesNothingBehind) {
  const auto dir = tempDir() / "res" / "Prefabs" / "UI";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // loader reads it.
  std::ofstream(dir / "UIBroken.json") << R"({"name":"B","components":[{"type":"Caption","fields":{"bad":1}}]})";
  Folders::SetResources(tempDir() / "res");
  registry_ = ComponentRegistry{};
  // Instantiate takes only a path, so Caption has to be in the global registry; without it the
  // error would be about the type and not the field bad.
  ComponentRegistry::Global().Add<Caption>("Caption");
  try {
    Templates::Instantiate("Prefabs/UI/UIBroken");
    FAIL() << "expected a TemplateError";
  } catch (const TemplateError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/UI/UIBroken"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("bad"), std::string::npos);
  }
  EXPECT_EQ(scene().rootCount(), 0);
  EXPECT_THROW(Templates::Instantiate("Prefabs/UI/Missing"), TemplateError);

  Templates::SetStrict(false);
  // The same document that threw above now yields an object, and the problem is counted in the log
  // instead.
  SceneObject* made = Templates::Instantiate("Prefabs/UI/UIBroken");
  ASSERT_NE(made, nullptr) << "a lenient build still makes the screen";
  EXPECT_GE(LogErrorCount(), 1);
}

TEST_F(TemplatesTest, NestedTemplatesResolveTheirOwnPathsAndReachTheOuterHandlers) {
  Templates::SetSource([](std::string_view path) -> std::optional<std::string> {
    if (path == "Prefabs/Common/PlayButton") {
      return R"({"name":"PlayButton","children":[{"name":"Label","components":[{"type":"Caption","fields":{"text":"Play"}}]}],
                 "components":[{"type":"Button","fields":{"onClick":"Screen.OnTouchPlay"}}]})";
    }
    return std::nullopt;
  });
  // The name and position given here replace the template's own, so Play/Label crosses from the
  // outer document into the nested template's child.
  auto r = Make(R"({"name":"Lobby","components":[{"type":"Screen","fields":{"m_lbTitle":"Play/Label"}}],
                    "children":[{"template":"Prefabs/Common/PlayButton","name":"Play","position":[0,-300]}]})");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  auto* screen = r.root->GetComponent<Screen>();
  EXPECT_EQ(screen->title->text, "Play");
  Transform* play = r.root->transform().Find("Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->localPosition, (Vec3{0, -300, 0}));
  play->gameObject().GetComponent<Button>()->onClick();
  EXPECT_EQ(screen->clicks, 1);
}

TEST_F(TemplatesTest, AHandlerDoesNothingOnceItsTargetIsGone) {
  auto r = Make(kScreen);
  ASSERT_TRUE(r.errors.empty());
  // Copied out of the button, and only the Screen component is destroyed, so the call goes through
  // a handler that outlives its target.
  Handler h = r.root->transform().Find("Panel/Play")->gameObject().GetComponent<Button>()->onClick;
  DestroyImmediate(r.root->GetComponent<Screen>());
  h();  // must not touch the destroyed screen
  SUCCEED();
}

}  // namespace
}  // namespace engine
