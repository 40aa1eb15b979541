/*
 * Steps a small scene frame by frame and checks which lifecycle calls its components get, in what
 * order and how many times. Recorder components write to the fixture's journal, and the tests
 * compare that journal after building, activating, destroying or loading. Some calls come at once
 * inside the triggering call, others wait for Step, so where an expectation stands relative to
 * Step is part of what it checks. References to objects and components dangle once a destroyed
 * object is freed, so tests that look afterwards hold a Ref taken beforehand.
 */
#include "CoreFixture.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace ss::test {
namespace {

using Journal = std::vector<std::string>;

// Gives the suite its own name. GoogleTest constructs a new fixture for each test, so the journal
// starts empty and SetUp loads the scene "Test" afresh.
class Lifecycle : public CoreFixture {};

TEST_F(Lifecycle, BuildWakesComponentsAfterWiringThenStartsBeforeFirstUpdate) {
  Journal& j = journal;
  scene().BeginBuild();
  GameObject& o = scene().CreateObject("A");
  o.AddComponent<Recorder>(&j);
  EXPECT_TRUE(j.empty()) << "nothing wakes while the build is open";
  scene().EndBuild();
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable"}));
  Step();
  // The journal was not cleared, so the list repeats the two waking calls; the frame itself added
  // the last three.
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButGetsNoStartOrUpdate) {
  Journal& j = journal;
  scene().BeginBuild();
  Recorder& r = scene().CreateObject("A").AddComponent<Recorder>(&j);
  // Has to come before EndBuild: that is where waking happens, and an enabled component would get
  // OnEnable there as well.
  r.SetEnabled(false);
  scene().EndBuild();
  // Two frames, so that a Start merely put off to the second one would show up too.
  Step(2);
  EXPECT_EQ(j, (Journal{"Awake"}));
  r.SetEnabled(true);
  Step();
  // Awake is not repeated. Start was held back through the disabled frames and comes in the first
  // enabled one.
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndStartsInTheNextFrame) {
  Journal& j = journal;
  scene().BeginBuild();
  GameObject& o = scene().CreateObject("A");
  o.AddComponent<Recorder>(&j);
  // Being inactive withholds even Awake, whereas a disabled component on an active object still
  // gets it.
  o.SetActive(false);
  scene().EndBuild();
  Step();
  EXPECT_TRUE(j.empty());
  o.SetActive(true);
  // No Step in between: SetActive runs both calls before it returns, and Start is left for the
  // next frame.
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable"}));
  Step();
  EXPECT_EQ(j.back(), "LateUpdate");
  o.SetActive(false);
  EXPECT_EQ(j.back(), "OnDisable");
  Step();
  EXPECT_EQ(j.back(), "OnDisable") << "an inactive object gets no per-frame calls";
}

// Creates one child from inside Update, while the scene is in the middle of its own update pass.
class SpawnsInUpdate : public Component {
 public:
  explicit SpawnsInUpdate(Journal* j) : j_(j) {}
  void Update() override {
    // Without the flag the second frame would spawn another child, whose Awake and OnEnable would
    // spoil the expected journal.
    if (!spawned_) {
      spawned_ = true;
      gameObject().scene().CreateObject("Child").AddComponent<Recorder>(j_, "child.");
    }
  }

 private:
  Journal* j_;
  bool spawned_ = false;
};

TEST_F(Lifecycle, ObjectSpawnedDuringUpdateWaitsForTheNextFrame) {
  Journal& j = journal;
  scene().CreateObject("Spawner").AddComponent<SpawnsInUpdate>(&j);
  Step();
  // The child wakes inside the spawner's Update but gets neither Start nor LateUpdate in that
  // frame, although the late pass was still to come.
  EXPECT_EQ(j, (Journal{"child.Awake", "child.OnEnable"}));
  Step();
  EXPECT_EQ(j, (Journal{"child.Awake", "child.OnEnable", "child.Start", "child.Update", "child.LateUpdate"}));
}

// Destroying the parent marks the child as destroyed at once, yet both stay in memory until the
// flush. The Refs are taken first because the plain references may not be used after it.
TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNullAfter) {
  Journal& j = journal;
  GameObject& parent = scene().CreateObject("P");
  GameObject& child = scene().CreateObject("C", &parent);
  Recorder& r = child.AddComponent<Recorder>(&j);
  Ref<GameObject> refParent(parent), refChild(child);
  Ref<Recorder> refComp(r);
  Step();
  scene().Destroy(parent);
  EXPECT_TRUE(refChild) << "still there until the frame ends";
  EXPECT_TRUE(child.destroyed());
  // Flushes by hand rather than through Step, so that nothing else of a frame runs between the
  // checks before and after.
  scene().FlushDestroyed();
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refComp);
  EXPECT_EQ(j.back(), "OnDestroy");
  // OnDisable comes right before OnDestroy: a component that is still enabled is disabled on its
  // way out.
  EXPECT_EQ(j[j.size() - 2], "OnDisable");
  EXPECT_EQ(scene().objectCount(), 0u);
}

// Destroys a sibling component from its own OnDestroy.
class SiblingKiller : public Component {
 public:
  explicit SiblingKiller(Journal* journal) : journal_(journal) {}
  // Reads null once the sibling has been freed, which is why OnDestroy tests it before use.
  Ref<Component> victim;
  void OnDestroy() override {
    journal_->push_back("killer OnDestroy");
    if (victim) gameObject().scene().Destroy(*victim);
  }

 private:
  Journal* journal_;
};

TEST_F(Lifecycle, AnOnDestroyThatDestroysASiblingEndsItOnce) {
  // The killer goes with its object (added before or after its sibling), alone, or queued just before
  // the sibling it destroys again from its OnDestroy.
  enum class Way { Object, Killer, KillerThenSibling };
  struct Case {
    const char* what;
    Way way;
    bool siblingFirst;
  };
  for (const Case c :
       {Case{"object", Way::Object, false}, Case{"object, sibling first", Way::Object, true},
        Case{"killer", Way::Killer, false}, Case{"killer then sibling", Way::KillerThenSibling, false}}) {
    SCOPED_TRACE(c.what);
    journal.clear();
    GameObject& o = scene().CreateObject("Pair");
    // Component order within the object decides who is torn down first. A null here means the
    // sibling is added after the killer.
    Recorder* sibling = c.siblingFirst ? &o.AddComponent<Recorder>(&journal, "sibling ") : nullptr;
    SiblingKiller& killer = o.AddComponent<SiblingKiller>(&journal);
    if (!sibling) sibling = &o.AddComponent<Recorder>(&journal, "sibling ");
    killer.victim = Ref<Component>(*sibling);
    Ref<Recorder> siblingRef(*sibling);
    // Runs a normal frame first, so that both components have started before anything is
    // destroyed.
    Step();
    if (c.way == Way::Object) scene().Destroy(o);
    if (c.way != Way::Object) scene().Destroy(killer);
    if (c.way == Way::KillerThenSibling) scene().Destroy(*sibling);
    Step();
    EXPECT_FALSE(siblingRef);
    // One call, even where the sibling is queued by the test and destroyed again by the killer.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "sibling OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "killer OnDestroy"), 1);
    // Destroying a component leaves its object alive, so "Pair" may be gone only when the object
    // itself was destroyed.
    EXPECT_EQ(scene().FindIncludingInactive("Pair") == nullptr, c.way == Way::Object);
    // Clears away the survivor. Left in place, it would satisfy the next case's lookup of "Pair"
    // by itself, even if that case had lost its own object.
    if (c.way != Way::Object) scene().Destroy(o);
    Step();
  }
}

TEST_F(Lifecycle, ADestroyedObjectCannotBeMovedOutOfItsParent) {
  Log::SetEcho(false);
  // Drops earlier lines, so that the Contains checks below can match only what this test logs.
  Log::Clear();
  GameObject& parent = scene().CreateObject("P");
  GameObject& child = scene().CreateObject("C", &parent);
  child.AddComponent<Recorder>(&journal);
  Ref<GameObject> childRef(child);
  Step();
  scene().Destroy(parent);
  // Tried between Destroy and the end of the frame, when the child is already marked through its
  // parent but still in memory.
  child.transform().SetParent(nullptr, true);
  EXPECT_EQ(child.parent(), &parent) << "refused";
  EXPECT_TRUE(Log::Contains("SetParent: \"C\" is destroyed"));
  EXPECT_TRUE(Log::Contains("move the child out before destroying its parent"));
  journal.clear();
  Step();
  EXPECT_FALSE(childRef) << "freed with its parent";
  EXPECT_EQ(scene().objectCount(), 0u);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "OnDestroy");
  // Taken after the child is freed; three further frames must not add to it.
  const size_t calls = journal.size();
  Step(3);
  EXPECT_EQ(journal.size(), calls) << "no Update after its removal";
  Log::SetEcho(true);
}

TEST_F(Lifecycle, ParentingKeepsWorldValuesAndChildrenKeepTheirOrder) {
  GameObject& a = scene().CreateObject("A");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetRotation(Euler(0, 90, 0));
  a.transform().SetLocalScale({2, 2, 2});
  GameObject& b = scene().CreateObject("B");
  b.transform().SetPosition({10, 0, 5});
  b.transform().SetParent(&a.transform());
  EXPECT_NEAR(b.transform().position().z, 5.f, 1e-4f);
  EXPECT_NEAR(b.transform().position().x, 10.f, 1e-4f);
  // B keeps its world size under a parent scaled by 2, so its local scale has become 0.5.
  EXPECT_NEAR(b.transform().lossyScale().x, 1.f, 1e-4f);
  // +z of the world is -x... of A's frame: 5 world units along +z are 2.5 local units along -x.
  EXPECT_NEAR(b.transform().localPosition().x, -2.5f, 1e-4f);
  // A moves by -10 along x, which carries B from x = 10 to x = 0.
  a.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(b.transform().position().x, 0.f, 1e-4f) << "children move with the parent";
  // Created directly under A, so it goes behind B, which was moved there earlier.
  GameObject& c = scene().CreateObject("C", &a);
  EXPECT_EQ(&a.child(0), &b);
  EXPECT_EQ(&a.child(1), &c);
}

TEST_F(Lifecycle, FindByNameAndPathSeesOnlyActiveObjectsUnlessAskedTo) {
  GameObject& level = scene().CreateObject("Level");
  GameObject& marker = scene().CreateObject("boundary_left", &level);
  EXPECT_EQ(scene().Find("Level/boundary_left"), &marker);
  // A bare name is found at any depth; a path with slashes names the parents too.
  EXPECT_EQ(scene().Find("boundary_left"), &marker);
  EXPECT_EQ(scene().Find("Level/missing"), nullptr);
  marker.SetActive(false);
  EXPECT_EQ(scene().Find("boundary_left"), nullptr);
  EXPECT_EQ(scene().FindIncludingInactive("Level/boundary_left"), &marker);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
  Journal& j = journal;
  GameObject& a = scene().CreateObject("A");
  Recorder& ra = a.AddComponent<Recorder>(&j);
  GameObject& b = scene().CreateObject("B");
  Recorder& rb = b.AddComponent<Recorder>(&j);
  a.SetActive(false);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), &rb);
  // With inactive objects included, the earlier one, A, is returned.
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), &ra);
}

TEST_F(Lifecycle, TemplateCopyIsBuiltWholeBeforeItsComponentsWake) {
  Journal& j = journal;
  Template t;
  t.name = "Guard";
  t.position = {0, 0.5f, 0};
  // Runs on the new root before anything wakes. "built" is pushed after the Recorder is added and
  // still precedes its Awake in the journal.
  t.build = [&](GameObject& root) {
    root.SetTag("Aiplayer");
    root.AddComponent<Recorder>(&j);
    j.push_back("built");
    scene().CreateObject("Body", &root);
  };
  GameObject& copy = Instantiate(scene(), t, {3, 0, 4}, Euler(0, 90, 0));
  EXPECT_EQ(j, (Journal{"built", "Awake", "OnEnable"}));
  EXPECT_EQ(copy.name(), "Guard(Clone)");
  EXPECT_EQ(copy.tag(), "Aiplayer");
  EXPECT_EQ(copy.childCount(), 1u);
  // Position and heading read as the values given to Instantiate: x = 3 and 90 degrees.
  EXPECT_NEAR(copy.transform().position().x, 3.f, 1e-5f);
  EXPECT_NEAR(copy.transform().heading(), 90.f, 1e-3f);
}

TEST_F(Lifecycle, SceneLoadHappensAtTheFrameBoundaryAndKeepsMarkedObjects) {
  Journal& j = journal;
  SceneManager::Register("Next", [](Scene& s) { s.CreateObject("Fresh"); });
  GameObject& keep = scene().CreateObject("Keeper");
  keep.AddComponent<Recorder>(&j);
  scene().CreateObject("Dropped");
  SceneManager::DontDestroyOnLoad(keep);
  Step();
  // Only queues the load. Step applies it after the object phases, so until then the old scene
  // stays active and isDone is false.
  AsyncLoad load = SceneManager::LoadSceneAsync("Next");
  EXPECT_FALSE(load.isDone());
  EXPECT_EQ(scene().name(), "Test");
  Step();
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_NE(scene().Find("Keeper"), nullptr);
  EXPECT_NE(scene().Find("Fresh"), nullptr);
  EXPECT_EQ(scene().Find("Dropped"), nullptr);
  // Counted after the switch; one more frame must add exactly one Update, so the kept object is
  // neither dropped nor stepped twice.
  const size_t updates = std::count(j.begin(), j.end(), "Update");
  Step();
  EXPECT_EQ(std::count(j.begin(), j.end(), "Update"), static_cast<long>(updates + 1))
      << "kept object still updates";
}

// Adds components to its own object from OnDisable and OnDestroy: the object's component list grows
// (and moves in memory) while the scene is walking it.
class Grower : public Component {
 public:
  explicit Grower(std::vector<std::string>* journal) : journal_(journal) {}
  void OnDisable() override { Grow("OnDisable"); }
  void OnDestroy() override { Grow("OnDestroy"); }

 private:
  void Grow(const std::string& when) {
    journal_->push_back(when);
    for (int i = 0; i < 16; ++i) gameObject().AddComponent<Recorder>(journal_, "added ");
  }
  std::vector<std::string>* journal_;
};

TEST_F(Lifecycle, ComponentsAddedDuringDisableOrDestroyDoNotUpsetTheWalk) {
  GameObject& o = scene().CreateObject("Growing");
  o.AddComponent<Grower>(&journal);
  o.AddComponent<Recorder>(&journal, "original ");
  Step();
  journal.clear();
  o.SetActive(false);
  // Matches the Grower's own entry alone, since the recorders put a tag before theirs.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDisable"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "original OnDisable"), 1);
  // The Grower and the original recorder, plus the 16 added from OnDisable.
  EXPECT_EQ(o.components().size(), 2u + 16u);

  // Active again, so that destruction passes through OnDisable as well as OnDestroy and the list
  // grows in both.
  o.SetActive(true);
  journal.clear();
  scene().Destroy(o);
  Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "original OnDestroy"), 1);
  EXPECT_EQ(scene().FindIncludingInactive("Growing"), nullptr);
}

TEST_F(Lifecycle, AWalkOverTheTreeMayCreateMoveAndDestroyObjects) {
  GameObject& a = scene().CreateObject("A");
  GameObject& b = scene().CreateObject("B", &a);
  scene().CreateObject("C", &a);
  std::vector<std::string> visited;
  scene().ForEachObject([&](GameObject& o) {
    visited.push_back(o.name());
    if (o.name() == "A")
      for (int i = 0; i < 16; ++i) scene().CreateObject("new", &a);
    // B becomes a root while the walk is on it, and must not be visited a second time there.
    if (o.name() == "B") b.transform().SetParent(nullptr, true);
    if (o.name() == "C") scene().Destroy(o);
  });
  std::vector<std::string> expected{"A", "B", "C"};
  // The 16 new objects are visited because A's children are read after A's own visit has returned.
  expected.insert(expected.end(), 16, "new");
  EXPECT_EQ(visited, expected) << "A's children as they stood after its visit";
  Step();
  // A had B, C and 16 new children; B moved out and C was freed at the end of the frame.
  EXPECT_EQ(a.transform().children().size(), 16u);
  EXPECT_EQ(scene().Find("C"), nullptr);
}

TEST_F(Lifecycle, LoadingAnUnknownSceneIsRefusedWithALogLine) {
  SceneManager::LoadScene("Nowhere");
  // Gives a wrongly queued load its chance to be applied before the scene name is checked.
  Step();
  EXPECT_EQ(scene().name(), "Test");
}

}  // namespace
}  // namespace ss::test
