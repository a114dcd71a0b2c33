/*
 * Tests GameManager as the registry of screen layers, along with its screen geometry, its clocks
 * and its touch records. Templates added under a path name a registered component type; Push
 * builds the layer from the template, initializes it and registers it by class, while Pop and
 * Clear unregister and dispose of it. Destruction follows at the end of the frame, so tests run a
 * frame before they look for leftovers. ProbeLayer records the calls that reach it, and its
 * subclasses give the registry separate keys. Depth, the active state and the layer's own flags
 * decide which layer is on top and which one gets the back key.
 */
#include "client/core/game_manager.h"

#include <gtest/gtest.h>

#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

// A layer that records what reaches it.
class ProbeLayer : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh, Reload)
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    // Inheriting the base description lets a template's JSON set Depth next to the two fields
    // added here.
    t.template Inherit<VtLayer>();
    t.Field("escape", &ProbeLayer::escape);
    t.Field("checkable", &ProbeLayer::checkable);
  }
  void Initialization() override {
    VtLayer::Initialization();
    // Copies the fields a template may have set into the base flags, so they must be filled in
    // before Initialization runs. Doing it after the base call makes the test's values the final
    // ones.
    EscapeEvent = escape;
    TopCheckable = checkable;
    ++inits;
  }
  void DisposeObject() override {
    ++disposes;
    VtLayer::DisposeObject();
  }
  void OnEscapeEvent() override { ++escapes; }
  void Notify(const NotifyCode& code) override {
    // A code with no member of the same name in this enum does not convert and is not recorded.
    if (auto c = code.To<kNOTIFY>()) received.push_back(*c);
  }
  bool escape = false;
  bool checkable = true;
  int inits = 0;
  int disposes = 0;
  int escapes = 0;
  std::vector<kNOTIFY> received;
};
// Distinct classes for distinct registry entries.
class LayerA : public ProbeLayer {};
class LayerB : public ProbeLayer {};
class LayerC : public ProbeLayer {};
// Not a layer: it stands for a template that builds an object but lacks the screen Push asks for.
class PlainObject : public VtObject {};

// Shares the name Reload with ProbeLayer::kNOTIFY, while Missing has no counterpart there.
struct Sender {
  VT_MEMBER_ENUM(kNOTIFY, Unused, Reload, Missing)
};

}  // namespace
}  // namespace Vantor

// These names are the type strings that AddTemplate takes. The registrations stand at global
// scope, which is why the namespaces are closed above and opened again below.
VT_REGISTER_COMPONENT(Vantor::LayerA, "ProbeLayerA")
VT_REGISTER_COMPONENT(Vantor::LayerB, "ProbeLayerB")
VT_REGISTER_COMPONENT(Vantor::LayerC, "ProbeLayerC")
VT_REGISTER_COMPONENT(Vantor::PlainObject, "ProbePlainObject")

namespace Vantor {
namespace {

class GameManagerTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AddTemplate("A", "ProbeLayerA");
    AddTemplate("B", "ProbeLayerB");
    AddTemplate("C", "ProbeLayerC");
  }
  template <class T>
  T* PushWith(const std::string& path, const std::string& type, const std::string& fields) {
    // Adds the path again with fields, so these values take the place of the bare template from
    // SetUp.
    AddTemplate(path, type, fields);
    return gm().Push<T>(path);
  }
};

struct GeometryCase {
  int width, height;
  engine::Vec2 ratio, fix;
};

// The smaller of the two scales is the base. For 1080 x 2340 they are 1.5 and 1.828125, so the y
// ratio is 1.21875; at scale 1.5 the height is 1560 units, 280 more than 1280, and half of that
// gives the fix of 140. For 1440 x 2048 they are 2 and 1.6, so the x ratio is 1.25, and extra
// width brings no fix.
TEST_F(GameManagerTest, ScreenGeometryFitsTheDesignSize) {
  const GeometryCase cases[] = {
      {720, 1280, {1, 1}, {0, 0}},
      {1080, 2340, {1, 1.21875F}, {0, 140}},
      {1440, 2048, {1.25F, 1}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Resets the fix so that the 140 of the tall screen cannot carry over into the next case.
    gm().SetFixPixel({});
    engine::Device::info().screenWidth = c.width;
    engine::Device::info().screenHeight = c.height;
    gm().SetDefaultScreenSize(720, 1280);
    EXPECT_FLOAT_EQ(gm().Ratio().x, c.ratio.x);
    EXPECT_FLOAT_EQ(gm().Ratio().y, c.ratio.y);
    EXPECT_FLOAT_EQ(gm().FixPixel().x, c.fix.x);
    EXPECT_FLOAT_EQ(gm().FixPixel().y, c.fix.y);
    EXPECT_EQ(gm().DeviceScreenSize(), (engine::Vec2{float(c.width), float(c.height)}));
    EXPECT_EQ(gm().GameScreenSize(), (engine::Vec2{720, 1280}));
  }
}

TEST_F(GameManagerTest, TimeInTheBackgroundCountsForTheTickOnly) {
  gm();
  Frames(6);
  app().PostFocus(false);
  Frames(1);
  std::vector<bool> heard;
  // Subscribed after the loss of focus has been handled, so the return is the one change it hears.
  gm().AddApplicationFocusEvent([&](bool f) { heard.push_back(f); });
  app().PostFocus(true);
  // Play time counts the six frames before and this one. The tick adds the ten seconds on top, and
  // the frame run while away is part of those ten, not an addition to them.
  app().Tick(frameTime(), 10.0);  // ten real seconds pass while away
  EXPECT_NEAR(gm().GetPlayTime(), 7 * frameTime(), 1e-4) << "the frame run while away is no play time";
  EXPECT_NEAR(gm().GetTick(), 7 * frameTime() + 10.0, 1e-3) << "the frame run while away is inside the time away";
  EXPECT_EQ(heard, std::vector<bool>{true});

  // The desktop loop keeps running frames while away: the time away still counts once.
  gm().ClearTick();
  gm().ClearPlayTime();
  app().PostFocus(false);
  Frames(1);
  Frames(599);
  app().PostFocus(true);
  Frames(1);
  // 600 frames away plus the frame of the return make 601 for the tick, but one for play time.
  EXPECT_NEAR(gm().GetTick(), 601 * frameTime(), 1e-3);
  EXPECT_NEAR(gm().GetPlayTime(), 1 * frameTime(), 1e-4);
  gm().ClearTick();
  gm().ClearPlayTime();
  EXPECT_EQ(gm().GetTick(), 0);
  EXPECT_EQ(gm().GetPlayTime(), 0);
}

TEST_F(GameManagerTest, TheTickKeepsMillisecondsOverALongSession) {
  gm();
  // Half a day of frames: a float sum of 1/60 s steps would be off by minutes.
  const int frames = 60 * 60 * 12 * 60;
  // Gives the clock a last frame time for the direct Update calls to add; ClearTick then drops
  // what this frame itself contributed.
  Frames(1);
  gm().ClearTick();
  for (int i = 0; i < frames; ++i) gm().Update();  // each adds the last frame's time
  // Near 43200 seconds neighbouring floats are 1/256 apart, so a float sum would take each 1/60
  // step as 4/256. The total therefore has to be kept in a wider type and narrowed just for
  // GetTick.
  EXPECT_NEAR(gm().TickSeconds(), frames * frameTime(), 0.01);
  EXPECT_EQ(gm().GetTick(), static_cast<float>(gm().TickSeconds()));
}

TEST_F(GameManagerTest, InitializationSetsFrameRateAndKeepsTheScreenAwake) {
  // Starts from another rate, so that 60 can only come from Initialization.
  engine::Time::SetTargetFrameRate(30);
  gm().Initialization();
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_FALSE(engine::Time::screenSleep());
}

TEST_F(GameManagerTest, OneRegisteredInstancePerClassAndASecondPushLeavesItAlone) {
  auto* first = gm().Push<LayerA>("A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->inits, 1);
  first->Hide();
  EXPECT_EQ(gm().Push<LayerA>("A"), first);
  EXPECT_EQ(first->inits, 1);
  EXPECT_FALSE(first->gameObject().activeSelf());
  // The layer is hidden, so the search has to include inactive objects to find it.
  EXPECT_EQ(scene().FindObjectsOfType<LayerA>(true).size(), 1U);
  EXPECT_TRUE(gm().HasKey<LayerA>());
  EXPECT_FALSE(gm().HasKey<LayerB>());
  EXPECT_EQ(gm().GetObject<LayerB>(), nullptr);
}

TEST_F(GameManagerTest, PushesUnderTheUIRootAndRunsTheCreatedCallbackBeforeTheTopCheck) {
  auto* root = scene().CreateObject("UI Root");
  root->SetTag("UIRoot");
  gm().SetUIRootTag(kTAG::UIRoot);
  gm().SetUIRootTag("NoSuchTag");  // keeps the old root
  std::vector<std::string> order;
  gm().AddChangeTopLayerEvent([&](VtLayer*) { order.push_back("top"); });
  auto* a = gm().Push<LayerA>("A", std::function<void(LayerA*)>([&](LayerA* l) {
                                 // Depth set in this callback already counts in the top check,
                                 // since that runs afterwards.
                                 order.push_back("created");
                                 l->Depth = 4;
                               }),
                               nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().parent(), &root->transform());
  EXPECT_EQ(order, (std::vector<std::string>{"created", "top"}));
}

TEST_F(GameManagerTest, TemplatesWithoutTheScreenAreNotRegistered) {
  AddTemplate("Plain", "ProbePlainObject");
  EXPECT_EQ(gm().Push<LayerA>("Plain"), nullptr);
  EXPECT_EQ(gm().Push<LayerA>("Missing/Path"), nullptr);
  EXPECT_FALSE(gm().HasKey<LayerA>());
  // The object built from the unsuitable template must be gone too, not just left unregistered.
  EXPECT_TRUE(scene().FindObjectsOfType<PlainObject>(true).empty());
}

TEST_F(GameManagerTest, PopUnregistersDisposesAndDestroysAtTheEndOfTheFrame) {
  int disposed = 0;
  auto* a = gm().Push<LayerA>("A", [&] { ++disposed; });
  // The reference turns false once the object is destroyed, which shows that Pop disposes at once
  // but destroys at the end of the frame.
  engine::Ref<LayerA> alive(a);
  gm().Pop<LayerA>();
  EXPECT_FALSE(gm().HasKey<LayerA>());
  EXPECT_EQ(disposed, 1);
  EXPECT_TRUE(alive);
  Frames(1);
  EXPECT_FALSE(alive);
  gm().Pop<LayerA>();  // not registered: nothing
  gm().Show<LayerA>();
  gm().Notify<LayerA>(ProbeLayer::kNOTIFY::Refresh);
}

TEST_F(GameManagerTest, TopLayerIsTheDeepestActiveCheckableWithTiesToTheEarlier) {
  auto* a = PushWith<LayerA>("A", "ProbeLayerA", R"({"Depth": 10})");
  auto* b = PushWith<LayerB>("B", "ProbeLayerB", R"({"Depth": 20})");
  EXPECT_EQ(gm().GetTopLayer(), b);
  b->Hide();
  EXPECT_EQ(gm().GetTopLayer(), a);
  EXPECT_TRUE(gm().IsTop<LayerA>());
  EXPECT_TRUE(gm().IsActive<LayerA>());
  EXPECT_FALSE(gm().IsActive<LayerB>());
  auto* c = PushWith<LayerC>("C", "ProbeLayerC", R"({"Depth": 10})");
  EXPECT_EQ(gm().GetTopLayer(), a);  // equal depth: the earlier entry stays
  b->Show();
  // B is active and deepest again, but a layer that is not checkable is passed over.
  b->TopCheckable = false;
  EXPECT_EQ(gm().GetTopLayer(), a);
  a->Hide();
  EXPECT_EQ(gm().GetTopLayer(), c);
}

TEST_F(GameManagerTest, SubscribersHearOnlyOfChangesAndALateSubscriberHearsTheCurrentTop) {
  auto* a = PushWith<LayerA>("A", "ProbeLayerA", R"({"Depth": 10})");
  EXPECT_EQ(gm().ReportedTopLayer(), nullptr);  // nobody listened: not updated
  std::vector<VtLayer*> heard;
  gm().AddChangeTopLayerEvent([&](VtLayer* top) { heard.push_back(top); });
  gm().CheckTopLayer();
  EXPECT_EQ(heard, std::vector<VtLayer*>{a});
  gm().CheckTopLayer();
  EXPECT_EQ(heard.size(), 1U);
  // Pushing B at 30 reports B, popping it reports A again, and C at 50 reports C: three more
  // entries after the first A.
  auto* b = PushWith<LayerB>("B", "ProbeLayerB", R"({"Depth": 30})");
  gm().Pop<LayerB>();
  auto* c = PushWith<LayerC>("C", "ProbeLayerC", R"({"Depth": 50})");
  // Hiding C while Clear disposes of it would otherwise make a different layer the top and raise a
  // report in the middle of the teardown.
  c->SetDisposeCallback([c] { c->Hide(); });  // as the popup hides when disposed
  gm().Clear();
  EXPECT_EQ(heard, (std::vector<VtLayer*>{a, b, a, c}));  // Clear raises nothing
  EXPECT_EQ(gm().ReportedTopLayer(), nullptr);
}

TEST_F(GameManagerTest, TheBackKeyGoesToTheDeepestActiveEscapeLayer) {
  auto* a = PushWith<LayerA>("A", "ProbeLayerA", R"({"Depth": 50, "escape": true})");
  auto* b = PushWith<LayerB>("B", "ProbeLayerB", R"({"Depth": 60, "escape": true, "checkable": false})");
  auto* c = PushWith<LayerC>("C", "ProbeLayerC", R"({"Depth": 90})");  // no escape event
  // C is deepest at 90 but takes no escape event, so the key goes past it to B at 60.
  engine::Input::PostKey(engine::Key::kBack);
  Frames(1);
  EXPECT_EQ(b->escapes, 1);  // not top-checkable, still deepest escape layer
  EXPECT_EQ(a->escapes, 0);
  b->Hide();
  engine::Input::PostKey(engine::Key::kBack);
  Frames(1);
  EXPECT_EQ(a->escapes, 1);
  a->Hide();
  engine::Input::PostKey(engine::Key::kBack);
  Frames(1);
  EXPECT_EQ(a->escapes + b->escapes + c->escapes, 2);  // nobody takes it
}

TEST_F(GameManagerTest, ClearDisposesInOrderIgnoresReentrantPushesThenRunsTheCallback) {
  std::vector<std::string> order;
  gm().Push<LayerA>("A", [&] {
    order.push_back("A");
    // While Clear runs, Push is refused, so a dispose callback cannot leave a new layer behind in
    // the registry.
    EXPECT_EQ(gm().Push<LayerC>("C"), nullptr);
    // Popping B from inside A's callback must not dispose of it twice; a second run would add
    // another B to the order.
    gm().Pop<LayerB>();
  });
  gm().Push<LayerB>("B", [&] { order.push_back("B"); });
  gm().Clear([&] { order.push_back("done"); });
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "done"}));
  EXPECT_TRUE(gm().RegisteredNames().empty());
  Frames(1);
  EXPECT_TRUE(scene().FindObjectsOfType<ProbeLayer>(true).empty());
  bool ran = false;
  // With nothing registered the callback still runs, so callers can rely on it to continue.
  gm().Clear([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_NE(gm().Push<LayerC>("C"), nullptr);  // pushes work again afterwards
}

TEST_F(GameManagerTest, NotificationsConvertByMemberName) {
  auto* a = gm().Push<LayerA>("A");
  auto* b = gm().Push<LayerB>("B");
  gm().Notify<LayerA>(Sender::kNOTIFY::Reload);  // number 1 here, 1 there too, matched by name
  EXPECT_EQ(a->received, std::vector<ProbeLayer::kNOTIFY>{ProbeLayer::kNOTIFY::Reload});
  engine::ResetLogCounts();
  // No member called Missing exists on the receiving side: one error is logged and the layer
  // records nothing.
  gm().Notify<LayerA>(Sender::kNOTIFY::Missing);
  EXPECT_EQ(engine::LogErrorCount(), 1);
  EXPECT_EQ(a->received.size(), 1U);
  gm().NotifyAll(ProbeLayer::kNOTIFY::Refresh);
  EXPECT_EQ(a->received.back(), ProbeLayer::kNOTIFY::Refresh);
  EXPECT_EQ(b->received, std::vector<ProbeLayer::kNOTIFY>{ProbeLayer::kNOTIFY::Refresh});
}

TEST_F(GameManagerTest, TouchRecordsArePausedAndResumedByCode) {
  gm().Notify(GameManager::kNOTIFY::PauseSoundEventOnTouch);  // no record yet: nothing
  // Pausing without a record must not create one.
  EXPECT_FALSE(gm().SoundEventOnTouch().has_value());
  gm().OnSoundEventOnTouch(0.3F, "btn003MenuSelect");
  gm().OnParticleEventOnTouch<LayerA>();
  gm().Notify(GameManager::kNOTIFY::PauseSoundEventOnTouch);
  gm().Notify(GameManager::kNOTIFY::PauseParticleEventOnTouch);
  EXPECT_FALSE(gm().SoundEventOnTouch()->ENABLE);
  EXPECT_FALSE(gm().ParticleEventOnTouch()->ENABLE);
  // Sound and particles are resumed separately, and pausing leaves the recorded file name and
  // volume untouched.
  gm().Notify(GameManager::kNOTIFY::ResumeSoundEventOnTouch);
  EXPECT_TRUE(gm().SoundEventOnTouch()->ENABLE);
  EXPECT_FALSE(gm().ParticleEventOnTouch()->ENABLE);
  gm().Notify(GameManager::kNOTIFY::ResumeParticleEventOnTouch);
  EXPECT_TRUE(gm().ParticleEventOnTouch()->ENABLE);
  EXPECT_EQ(gm().SoundEventOnTouch()->FILENAME, "btn003MenuSelect");
  EXPECT_FLOAT_EQ(gm().SoundEventOnTouch()->VOLUME, 0.3F);
}

}  // namespace
}  // namespace Vantor

namespace Vantor {
namespace {

TEST_F(GameManagerTest, ObjectsMoveUnderParentsAndTagsAndChangeLayers) {
  auto* a = gm().Push<LayerA>("A");
  auto* holder = scene().CreateObject("Holder");
  holder->SetTag("Holder");
  holder->transform().localPosition = {10, 0, 0};
  a->transform().localPosition = {3, 4, 0};
  a->transform().localScale = {2, 2, 2};
  // With false the local scale of 2 survives the new parent; with true, further down, position
  // goes to zero and scale to one.
  a->SetParent("Holder", false);
  EXPECT_EQ(a->transform().parent(), &holder->transform());
  EXPECT_EQ(a->transform().localScale, (engine::Vec3{2, 2, 2}));
  a->SetParent("", true);  // empty tag: nothing
  // An unknown tag leaves the layer under its current parent instead of detaching it.
  a->SetParent("NoSuchTag", true);
  EXPECT_EQ(a->transform().parent(), &holder->transform());
  a->SetParent(&holder->transform(), true);
  EXPECT_EQ(a->transform().localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(a->transform().localScale, engine::Vec3::One());
  auto* child = scene().CreateObject("Child", &a->transform());
  a->SetLayer("UI", true);
  EXPECT_EQ(a->gameObject().layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  // With false the change stops at the object itself, so the child keeps layer 5 from the
  // recursive call before.
  a->SetLayer(0, false);
  EXPECT_EQ(a->gameObject().layer(), 0);
  EXPECT_EQ(child->layer(), 5);
  a->SetTag("Moved");
  EXPECT_EQ(scene().FindWithTag("Moved"), &a->gameObject());
}

}  // namespace
}  // namespace Vantor
