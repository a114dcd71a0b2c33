/*
 * Tests pools, queued events and shared waits. Each class has its own pool: Create fills it from a
 * template, Pop hands out a hidden copy under the UI root or a given parent, and a disposed item
 * pushes itself back under the manager. The pool tests rely on SetUp having added the template and
 * tagged the root; the event and wait tests use the plain engine fixture.
 */
#include "client/core/pool_manager.h"

#include <gtest/gtest.h>

#include "client/core/event_manager.h"
#include "client/core/yield_manager.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

// A pooled item that returns itself to its pool when disposed.
class PooledChip : public VtObject {
 public:
  // The type argument picks the pool, so the item has to name its own class here.
  void DisposeObject() override {
    VtObject::DisposeObject();
    PoolManager::Instance().Push<PooledChip>(this);
  }
};
// No pool is created for this class, so it exercises the paths where the lookup finds nothing.
class Unpooled : public VtObject {};

}  // namespace
}  // namespace Vantor

// The string is the component type that the Chip template names, which lets the template build
// this class.
VT_REGISTER_COMPONENT(Vantor::PooledChip, "PooledChip")

namespace Vantor {
namespace {

class PoolManagerTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AddTemplate("Chip", "PooledChip");
    auto* root = scene().CreateObject("UI Root");
    // Tagged before Initialization, which is given only the tag to find this root by.
    root->SetTag("UIRoot");
    ui_root = &root->transform();
    pools().Initialization(kTAG::UIRoot);
  }
  PoolManager& pools() { return PoolManager::Instance(); }
  engine::Transform* ui_root = nullptr;
};

TEST_F(PoolManagerTest, PoolsGrowOnDemandAndTakeEveryItemBack) {
  pools().Create<PooledChip>("Chip", 1);
  EXPECT_EQ(pools().IdleCount<PooledChip>(), 1U);
  std::vector<PooledChip*> taken;
  for (int i = 0; i < 3; ++i) {
    // One copy is idle, so the first Pop takes it and the next two have to make new ones; all
    // three are idle after their return.
    PooledChip* chip = pools().Pop<PooledChip>();
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->gameObject().activeSelf());  // the caller shows it
    EXPECT_EQ(chip->transform().parent(), ui_root);
    // Moved on purpose: the Pop after the return must give the item back at the origin.
    chip->transform().localPosition = {5, 6, 0};
    chip->Show();
    taken.push_back(chip);
  }
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  EXPECT_EQ(pools().IdleCount<PooledChip>(), 0U);
  for (auto* chip : taken) chip->DisposeObject();
  EXPECT_EQ(pools().IdleCount<PooledChip>(), 3U);
  EXPECT_FALSE(taken[0]->gameObject().activeSelf());
  EXPECT_EQ(taken[0]->transform().parent(), &pools().transform());
  taken[0]->DisposeObject();  // a second return does not make a second idle entry
  EXPECT_EQ(pools().IdleCount<PooledChip>(), 3U);
  PooledChip* again = pools().Pop<PooledChip>(&scene().CreateObject("Other")->transform());
  EXPECT_EQ(again, taken[0]);  // first idle copy first
  EXPECT_EQ(again->transform().localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(again->transform().parent()->gameObject().name(), "Other");
}

TEST_F(PoolManagerTest, CreateKeepsTheFirstPoolAndClassesWithoutOneGetNothing) {
  pools().Create<PooledChip>("Chip", 2);
  // Ignored because the class already has a pool: the path stays Chip and the idle count 2, not 5
  // or 7.
  pools().Create<PooledChip>("Elsewhere", 5);
  EXPECT_EQ(pools().GetPool<PooledChip>()->PrefabPath(), "Chip");
  EXPECT_EQ(pools().IdleCount<PooledChip>(), 2U);
  EXPECT_FALSE(pools().HasType<Unpooled>());
  EXPECT_EQ(pools().Pop<Unpooled>(), nullptr);
  auto* stray = scene().CreateObject("Stray")->AddComponent<Unpooled>();
  pools().Push<Unpooled>(stray);  // no pool: it stays where it is
  EXPECT_EQ(stray->transform().parent(), nullptr);
  EXPECT_TRUE(stray->gameObject().activeSelf());
  EXPECT_NE(pools().Pop(typeid(PooledChip)), nullptr);
}

TEST_F(PoolManagerTest, EmptyOrMissingTemplatesGiveAPoolThatMakesNothing) {
  pools().Create<PooledChip>("", 3);
  // The pool exists though it can make nothing, so HasType does not promise that Pop returns an
  // item.
  EXPECT_TRUE(pools().HasType<PooledChip>());
  EXPECT_EQ(pools().Pop<PooledChip>(), nullptr);
  // Create keeps an existing pool, so without this the next Create would be ignored.
  pools().Clear<PooledChip>();
  EXPECT_FALSE(pools().HasType<PooledChip>());
  pools().Create<PooledChip>("No/Such/Template", 1);
  EXPECT_EQ(pools().Pop<PooledChip>(), nullptr);
}

TEST_F(PoolManagerTest, ClearDestroysIdleCopies) {
  pools().Create<PooledChip>("Chip", 2);
  pools().Clear();
  EXPECT_FALSE(pools().HasType<PooledChip>());
  EXPECT_TRUE(scene().FindObjectsOfType<PooledChip>(true).empty());
}

using EventManagerTest = engine::testing::EngineTest;

TEST_F(EventManagerTest, QueuedActionsRunOneEverySecondFrame) {
  std::vector<std::pair<char, long long>> ran;
  EventManager::Instance().AddEvent([&] { ran.emplace_back('a', engine::Time::frameCount()); });
  EventManager::Instance().AddEvent([&] { ran.emplace_back('b', engine::Time::frameCount()); });
  // With n the frame of queuing, the first action runs at n + 2 and the second at n + 4, although
  // both were queued together.
  const long long queued = engine::Time::frameCount();
  Frames(1);
  EXPECT_TRUE(ran.empty());
  Frames(1);
  ASSERT_EQ(ran.size(), 1U);
  EXPECT_EQ(ran[0], (std::pair<char, long long>{'a', queued + 2}));
  Frames(2);
  ASSERT_EQ(ran.size(), 2U);
  EXPECT_EQ(ran[1], (std::pair<char, long long>{'b', queued + 4}));
  EventManager::Instance().AddEvent([&] { ran.emplace_back('c', 0); });
  // Disposal drops the waiting action: four more frames would have been enough to run it.
  EventManager::Instance().DisposeObject();
  Frames(4);
  EXPECT_EQ(ran.size(), 2U);
}

TEST_F(EventManagerTest, WaitsAreMadeOnceAndReused) {
  auto& yields = YieldManager::Instance();
  const engine::Seconds& half = yields.GetYield(0.5F);
  // Comparing addresses shows that the same wait is handed out again, not an equal copy.
  EXPECT_EQ(&half, &yields.GetYield(0.5F));
  EXPECT_DOUBLE_EQ(half.seconds, 0.5);
  yields.GetYield(1.0F);
  EXPECT_EQ(yields.Count(), 2U);
  yields.Clear();
  EXPECT_EQ(yields.Count(), 0U);
}

}  // namespace
}  // namespace Vantor
