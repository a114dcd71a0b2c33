/*
 * Plays animation clips from a template over simulated frames and checks the poses, events and
 * blending they produce. The fixture registers Ender, serves one JSON document for any path and
 * instantiates it, so each test starts with the same kind of root, Animation and Ender. Clip
 * events reach Ender by handler name, and it records both the call count and the card's position
 * at that moment. Tests advance time with Frames and RunSeconds, and their expected values depend
 * on the running total.
 */
#include "platform/ui/animation.h"

#include <gtest/gtest.h>

#include "platform/templates/templates.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

struct Ender : Component {
  static void Describe(ComponentType<Ender>& t) { t.Handler("END_ANIMATION", &Ender::End); }
  void End() {
    ++calls;
    seen_x = transform().Find("Card")->localPosition.x;
  }
  int calls = 0;
  float seen_x = -1;
};

// Each key is a time followed by its values, so in Show the card moves from (0, 0, 0) to (100, 50,
// 0) over one second. Away has a single key and holds x at 300.
constexpr const char* kTemplate = R"({"name": "Root", "components": [
  {"type": "AnimationTestEnder"},
  {"type": "Animation", "fields": {"playAutomatically": true, "clip": "Show", "clips": [
    {"name": "Show", "length": 1, "curves": [
       {"path": "Card", "property": "position", "keys": [[0, 0, 0, 0], [1, 100, 50, 0]]},
       {"path": "Card", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
       {"path": "Badge", "property": "active", "keys": [[0, 0], [0.75, 1]]}],
     "events": [{"time": 1, "function": "END_ANIMATION"}]},
    {"name": "Pulse", "length": 0.5, "wrapMode": "Loop", "curves": [
       {"path": "Card", "property": "scale", "keys": [[0, 1, 1, 1], [0.25, 2, 2, 2], [0.5, 1, 1, 1]]}],
     "events": [{"time": 0.5, "function": "END_ANIMATION"}]},
    {"name": "Away", "length": 1, "curves": [
       {"path": "Card", "property": "position", "keys": [[0, 300, 0, 0]]}]}]}}],
  "children": [{"name": "Card", "components": [{"type": "UIWidget"}]}, {"name": "Badge"}]})";

class AnimationTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registration and source must both be in place before Instantiate, which looks up
    // AnimationTestEnder and asks for the document.
    ComponentRegistry::Global().Add<Ender>("AnimationTestEnder");
    Templates::SetSource([](std::string_view) -> std::optional<std::string> { return kTemplate; });
    root_ = Templates::Instantiate("Prefabs/Anim");
    anim_ = root_->GetComponent<Animation>();
    ender_ = root_->GetComponent<Ender>();
  }
  Transform& card() { return *root_->transform().Find("Card"); }
  SceneObject* root_ = nullptr;
  Animation* anim_ = nullptr;
  Ender* ender_ = nullptr;
};

TEST_F(AnimationTest, KeyframesPlayAndTheEndEventCallsByName) {
  Frames(1);  // starts on its own
  EXPECT_TRUE(anim_->IsPlaying("Show"));
  // The first frame already used part of the clip, so subtracting it lands on 0.5 s, where the
  // position is halfway: 50 and 25. Badge switches at 0.75 s, so it is still off.
  RunSeconds(0.5 - frameTime());
  EXPECT_NEAR(card().localPosition.x, 50, 0.01);
  EXPECT_NEAR(card().localPosition.y, 25, 0.01);
  EXPECT_NEAR(card().gameObject().GetComponent<UIWidget>()->alpha(), 1, 1e-4);
  EXPECT_FALSE(root_->transform().Find("Badge")->gameObject().activeSelf());
  RunSeconds(0.3);
  EXPECT_TRUE(root_->transform().Find("Badge")->gameObject().activeSelf());
  EXPECT_EQ(ender_->calls, 0);
  RunSeconds(0.5);
  EXPECT_EQ(ender_->calls, 1);
  EXPECT_FLOAT_EQ(ender_->seen_x, 100);  // the last pose was applied before the event
  EXPECT_FALSE(anim_->isPlaying());
  EXPECT_EQ(anim_->GetState(1)->name, "Pulse");
  EXPECT_EQ(anim_->GetState(3), nullptr);
  EXPECT_FALSE(anim_->Play("Missing"));
}

TEST_F(AnimationTest, LoopsFireEachRunAndCrossFadeBlends) {
  ASSERT_TRUE(anim_->Play("Pulse"));
  RunSeconds(0.25);
  EXPECT_NEAR(card().localScale.x, 2, 0.01);
  RunSeconds(1.0);  // two more half-second runs end within this second
  // With 1.25 s played, runs have ended at 0.5 s and 1.0 s.
  EXPECT_EQ(ender_->calls, 2);
  EXPECT_TRUE(anim_->IsPlaying("Pulse"));

  ASSERT_TRUE(anim_->Play("Show"));
  RunSeconds(0.25);
  const float show_x = card().localPosition.x;
  ASSERT_TRUE(anim_->CrossFade("Away", 0.5F));
  RunSeconds(0.25);
  // Halfway through the fade the pose is halfway between the two clips.
  const float expect = 0.5F * (show_x + 25) + 0.5F * 300;
  // Show stood at about x 25 when the fade began and is now at about 50, so the blend is 0.5 * 50
  // + 0.5 * 300 = 175.
  EXPECT_NEAR(card().localPosition.x, expect, 2);
  RunSeconds(0.5);
  EXPECT_FALSE(anim_->IsPlaying("Show"));
  EXPECT_TRUE(anim_->IsPlaying("Away"));
  EXPECT_NEAR(card().localPosition.x, 300, 0.01);
  // The fade is over when Show is at 0.25 + 0.5 = 0.75 s, short of its event at 1 s.
  EXPECT_EQ(ender_->calls, 0 + 2);  // the faded-out clip never reached its end event
}

TEST_F(AnimationTest, BadClipsAreReported) {
  Templates::SetSource([](std::string_view) -> std::optional<std::string> {
    return R"({"components": [{"type": "Animation", "fields": {"clips": [
      {"name": "X", "wrapMode": "Bounce", "curves": [{"path": "", "property": "colour", "keys": []}]}]}}]})";
  });
  const auto r = Templates::TryInstantiate("Prefabs/Bad");
  // The curve's property is reported before the clip's wrapMode, and the empty path and key list
  // add no errors.
  ASSERT_EQ(r.errors.size(), 2U);
  EXPECT_NE(r.errors[0].find("colour"), std::string::npos);
  EXPECT_NE(r.errors[1].find("wrapMode"), std::string::npos);
}

}  // namespace
}  // namespace engine
