/*
 * Checks how a scene runs its objects: the order of lifecycle calls, activity through parents,
 * destruction, lookup and transforms. A probe component writes each call into a journal owned by
 * the fixture, the tests move time on with Frames, and the whole journal is then compared with the
 * expected order. Destroy takes effect at the end of the frame and DestroyImmediate at once; in
 * both cases a Ref to the object turns null.
 */
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_test.h"

namespace engine {
namespace {

// Writes its lifecycle calls into a shared journal.
class Probe : public Component {
 public:
  // The journal is borrowed and must outlive the component, since OnDisable and OnDestroy still
  // write to it while the scene is torn down.
  explicit Probe(std::vector<std::string>* journal, std::string id = "p") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // An id of "c" gives entries such as "c.Awake", which keeps several probes apart in one journal.
  void Note(const char* what) { journal_->push_back(id_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string id_;
};

class Marker : public Component {};

class SceneTest : public testing::EngineTest {
 protected:
  std::vector<std::string> journal;  // outlives the scene, which is torn down after the test body
};

TEST_F(SceneTest, LifecycleFollowsActivityAndEnabling) {
  auto& j = journal;
  SceneObject* o = scene().CreateObject("o");
  // Has to come before AddComponent: on an active object the component would wake as soon as it
  // was added.
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>(&j);
  EXPECT_TRUE(j.empty()) << "an inactive object does not wake its components";
  o->SetActive(true);
  // The first frame brings Start and then Update, the second only Update.
  Frames(2);
  p->SetEnabled(false);
  Frames(1);
  // Enabling again brings OnEnable but neither Awake nor Start, which come once. Destroying an
  // enabled component then disables it first.
  p->SetEnabled(true);
  scene().DestroyImmediate(o);
  const std::vector<std::string> want = {"p.Awake", "p.OnEnable", "p.Start",  "p.Update",   "p.Update",
                                         "p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"};
  EXPECT_EQ(j, want);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParents) {
  auto& j = journal;
  SceneObject* parent = scene().CreateObject("parent");
  SceneObject* child = scene().CreateObject("child", &parent->transform());
  child->AddComponent<Probe>(&j, "c");
  // No frame has run yet, so the probe has woken but not started. Start waits for the first frame
  // in which the object is active, which is why it follows the second OnEnable in the journal.
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(1);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrame) {
  SceneObject* o = scene().CreateObject("o");
  Ref<SceneObject> ref(o);
  // Only marks the object: until the frame ends it can still be found and referred to.
  scene().Destroy(o);
  EXPECT_TRUE(ref) << "still there during the frame";
  EXPECT_EQ(scene().FindByName("o"), o);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene().FindByName("o"), nullptr);
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndComponentRefsGoNull) {
  auto& j = journal;
  SceneObject* parent = scene().CreateObject("parent");
  SceneObject* child = scene().CreateObject("child", &parent->transform());
  Ref<Probe> probe(child->AddComponent<Probe>(&j, "c"));
  Ref<SceneObject> child_ref(child);
  // No frame is needed. The child goes with its parent, and its component hears OnDestroy before
  // the call returns.
  scene().DestroyImmediate(parent);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(j.back(), "c.OnDestroy");
  EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(SceneTest, FindsByTagAndTypeInHierarchyOrderAmongActiveObjects) {
  SceneObject* a = scene().CreateObject("a");
  SceneObject* b = scene().CreateObject("b", &a->transform());
  SceneObject* c = scene().CreateObject("c");
  a->SetTag("Screen");
  b->SetTag("Screen");
  c->SetTag("Screen");
  b->AddComponent<Marker>();
  auto* mc = c->AddComponent<Marker>();
  EXPECT_EQ(scene().FindObjectsWithTag("Screen"), (std::vector<SceneObject*>{a, b, c}));
  b->SetActive(false);
  EXPECT_EQ(scene().FindObjectsWithTag("Screen"), (std::vector<SceneObject*>{a, c}));
  // The first marker in the hierarchy sits on the inactive b, so the search passes over it to c.
  // Passing true counts inactive objects as well.
  EXPECT_EQ(scene().FindObjectOfType<Marker>(), mc);
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(true).size(), 2U);
  EXPECT_EQ(scene().FindWithTag("Missing"), nullptr);
}

TEST_F(SceneTest, UnloadScreensKeepsObjectsMarkedToStay) {
  SceneObject* kept = scene().CreateObject("manager");
  kept->SetKeepOnLoad(true);
  // The returned pointer can be dropped because the scene owns the object.
  scene().CreateObject("screen");
  scene().UnloadScreens();
  ASSERT_EQ(scene().rootCount(), 1);
  EXPECT_EQ(scene().GetRoot(0), kept);
}

TEST_F(SceneTest, TransformsComposeThroughParentsAndReparentKeepsWorldPosition) {
  SceneObject* parent = scene().CreateObject("parent");
  parent->transform().localPosition = {100, 50, 0};
  parent->transform().localScale = {2, 2, 1};
  SceneObject* child = scene().CreateObject("child", &parent->transform());
  child->transform().localPosition = {10, 0, 0};
  // The parent's scale applies to the local offset before its position is added: 100 + 2 * 10 =
  // 120.
  EXPECT_EQ(child->transform().position(), (Vec3{120, 50, 0}));

  // True keeps the place in the world, so the child takes over the scale of 2 it used to get from
  // its parent.
  child->transform().SetParent(nullptr, true);
  EXPECT_EQ(child->transform().position(), (Vec3{120, 50, 0}));
  EXPECT_EQ(child->transform().localScale, (Vec3{2, 2, 1}));

  // False keeps the local values instead, so the child moves in the world, to 100 + 2 * 120 = 340
  // and 50 + 2 * 50 = 150.
  child->transform().SetParent(&parent->transform(), false);
  EXPECT_EQ(child->transform().localPosition, (Vec3{120, 50, 0}));
  EXPECT_EQ(parent->transform().Find("child"), &child->transform());
  parent->transform().SetParent(&child->transform());  // a cycle is refused
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
  SceneObject* root = scene().CreateObject("root");
  for (const char* n : {"a", "b", "c"}) scene().CreateObject(n, &root->transform());
  // The last child moves to the front and the others keep their order, so "abc" becomes "cab".
  root->transform().GetChild(2)->SetAsFirstSibling();
  std::string order;
  for (int i = 0; i < root->transform().childCount(); ++i) order += root->transform().GetChild(i)->gameObject().name();
  EXPECT_EQ(order, "cab");
}

}  // namespace
}  // namespace engine
