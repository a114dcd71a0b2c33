/*
 * Tests the two singleton bases: one keeps its instance as a component on a scene object, the
 * other as a plain object. Instance() creates on first use or adopts a component already in the
 * scene; disposing it or destroying its object clears it, and the next access starts afresh. The
 * counters mark an instance, so a value back at 0 shows that a new one was made.
 */
#include "client/core/singleton.h"

#include <gtest/gtest.h>

#include "client/core/game_manager.h"
#include "platform/app/disposers.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

class CounterManager : public SingletonGameObject<CounterManager> {
 public:
  int count = 0;
};

class PlainCounter : public SingletonObject<PlainCounter> {
 public:
  int count = 0;
};

using SingletonTest = engine::testing::EngineTest;

int ObjectsNamed(engine::Scene& scene, std::string_view name) {
  int n = 0;
  scene.ForEachObject(true, [&](engine::SceneObject& o) {
    // The walk goes on after a match, so a duplicate would be counted too.
    n += o.name() == name ? 1 : 0;
    return true;
  });
  return n;
}

TEST_F(SingletonTest, FirstAccessCreatesOneKeptObjectNamedAfterTheClass) {
  EXPECT_FALSE(CounterManager::HasInstance());
  CounterManager& first = CounterManager::Instance();
  first.count = 7;
  CounterManager& again = CounterManager::Instance();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(ObjectsNamed(scene(), "Vantor::(anonymous namespace)::CounterManager"), 1);
  EXPECT_TRUE(first.gameObject().keepOnLoad());
  // The object is marked to be kept, so the count of 7 outlives the screens.
  scene().UnloadScreens();
  EXPECT_EQ(CounterManager::Instance().count, 7);
}

TEST_F(SingletonTest, AdoptsAnInstanceAlreadyInTheScene) {
  auto* placed = scene().CreateObject("Placed")->AddComponent<CounterManager>();
  EXPECT_EQ(&CounterManager::Instance(), placed);
  EXPECT_EQ(scene().FindObjectsOfType<CounterManager>(true).size(), 1U);
}

TEST_F(SingletonTest, DisposeForgetsTheInstanceAndDestroysItsObjectAtOnce) {
  CounterManager::Instance().count = 3;
  CounterManager::Instance().DisposeObject();
  // Checked before Instance() is called again, since that would create a new one; no frame has to
  // pass.
  EXPECT_FALSE(CounterManager::HasInstance());
  EXPECT_TRUE(scene().FindObjectsOfType<CounterManager>(true).empty());
  EXPECT_EQ(CounterManager::Instance().count, 0);
}

TEST_F(SingletonTest, DisposersDropBothKinds) {
  CounterManager::Instance().count = 5;
  PlainCounter::Instance().count = 9;
  EXPECT_EQ(&PlainCounter::Instance(), &PlainCounter::Instance());
  engine::Disposers::DisposeAll();
  EXPECT_FALSE(CounterManager::HasInstance());
  EXPECT_FALSE(PlainCounter::HasInstance());
  EXPECT_EQ(PlainCounter::Instance().count, 0);
  EXPECT_EQ(CounterManager::Instance().count, 0);
}

// A stepper's DisposeObject keeps its object; sign-out destroys it through the registry's helper.
class KeepingManager : public SingletonGameObject<KeepingManager> {
 public:
  // Does not call the base, so the instance stays registered and its object alive.
  void DisposeObject() override { ++disposed; }
  int disposed = 0;
};

TEST_F(SingletonTest, ADestroyedObjectLeavesNoDanglingInstance) {
  // Destroys the object without going through DisposeObject; the stored instance has to be cleared
  // all the same.
  engine::DestroyImmediate(&CounterManager::Instance().gameObject());
  EXPECT_FALSE(CounterManager::HasInstance());
  EXPECT_EQ(CounterManager::Instance().count, 0);

  KeepingManager& kept = KeepingManager::Instance();
  kept.DisposeObject();
  EXPECT_EQ(&KeepingManager::Instance(), &kept);
  // Removes the object even though the class's own DisposeObject keeps it.
  GameManager::Instance().DestroyVtObject(&kept);
  EXPECT_FALSE(KeepingManager::HasInstance());
  EXPECT_TRUE(scene().FindObjectsOfType<KeepingManager>(true).empty());
  // The old instance had counted one disposal, so 0 means this one is new.
  EXPECT_EQ(KeepingManager::Instance().disposed, 0);
}

}  // namespace
}  // namespace Vantor
