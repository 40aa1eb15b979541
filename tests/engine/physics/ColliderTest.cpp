/*
 * Places unit boxes in a scene, steps it together with the physics, and checks which trigger
 * events, ray hits and warnings come out. A Listener on a trigger volume collects the events as
 * text in order of arrival, so one comparison covers their kind, number and order. Positions are
 * set through transforms, and contacts are judged after the next StepWithPhysics. Expected
 * distances follow from the box size: a face lies 0.5 from the centre.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/engine/core/CoreFixture.h"

namespace ss::test {
namespace {

// Records trigger events; stays subscribed while disabled.
class Listener : public Component, public TriggerHandler {
 public:
  // Kept in order of arrival and never cleared, so each comparison covers the whole test so far.
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

class ColliderEvents : public CoreFixture {
 protected:
  // The scene steps before the physics in each frame, so the physics sees what the scene's step
  // changed in that same frame.
  void StepWithPhysics(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      Physics::Step();
    }
  }
  // The size is the full edge length, so a box at z = 5 begins at z = 4.5. The returned reference
  // lets a test move or tag the object later.
  GameObject& MakeBox(const std::string& name, Vec3 at, bool trigger) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<Collider>(ColliderShape::Box({1, 1, 1}), trigger);
    return o;
  }
};

TEST_F(ColliderEvents, EnterAndExitReachADisabledHandler) {
  GameObject& volume = MakeBox("Volume", {0, 0, 0}, true);
  Listener& l = volume.AddComponent<Listener>();
  l.SetEnabled(false);
  GameObject& mover = MakeBox("Mover", {5, 0, 0}, false);
  StepWithPhysics();
  // The boxes now span x from -0.5 to 0.5 and from 0 to 1, so they overlap. Three frames in
  // contact must still give a single enter.
  mover.transform().SetPosition({0.5f, 0, 0});
  StepWithPhysics(3);
  mover.transform().SetPosition({5, 0, 0});
  StepWithPhysics();
  EXPECT_EQ(l.events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
}

TEST_F(ColliderEvents, DeactivationDropsThePairSilentlyAndReactivationIsANewEnter) {
  GameObject& volume = MakeBox("Volume", {0, 0, 0}, true);
  Listener& l = volume.AddComponent<Listener>();
  GameObject& mover = MakeBox("Mover", {0.2f, 0, 0}, false);
  StepWithPhysics();
  // The volume hears nothing when its partner is switched off. The pair is forgotten, though,
  // which is why the same overlap counts as a second enter after reactivation.
  mover.SetActive(false);
  StepWithPhysics(2);
  mover.SetActive(true);
  StepWithPhysics();
  EXPECT_EQ(l.events, (std::vector<std::string>{"enter Mover", "enter Mover"}));
}

TEST_F(ColliderEvents, DestroyedColliderGivesNoExit) {
  GameObject& volume = MakeBox("Volume", {0, 0, 0}, true);
  Listener& l = volume.AddComponent<Listener>();
  GameObject& mover = MakeBox("Mover", {0.2f, 0, 0}, false);
  StepWithPhysics();
  scene().Destroy(mover);
  // The second frame would reveal an exit that arrives late.
  StepWithPhysics(2);
  EXPECT_EQ(l.events, (std::vector<std::string>{"enter Mover"}));
}

TEST_F(ColliderEvents, RayFromInsideABoxLeavesItAndHitsTheNextCollider) {
  MakeBox("Inner", {0, 0, 0}, false);
  GameObject& wall = MakeBox("Wall", {0, 0, 5}, false);
  wall.SetTag("wall");
  StepWithPhysics();
  // The ray starts at the centre of Inner. A collider containing the origin is not reported, so
  // the first hit is the near face of Wall, at 5 - 0.5 = 4.5.
  const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &wall);
  EXPECT_EQ(hit->collider->tag(), "wall");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(ColliderEvents, OwnTagAndLayerOverrideTheObjectsAndTheDefaultMaskSkipsIgnoreRaycast) {
  GameObject& guard = MakeBox("Guard", {0, 0, 3}, false);
  guard.SetTag("Aiplayer");
  // The sphere spans z from 0.5 to 5.5 and encloses the guard's box, whose near face is at 2.5. A
  // ray coming from z = -5 reaches the sphere first unless the mask leaves it out.
  Collider& volume = guard.AddComponent<Collider>(ColliderShape::Sphere(2.5f), true);
  volume.SetTag("Untagged");
  volume.SetLayer(kIgnoreRaycastLayer);
  EXPECT_EQ(volume.tag(), "Untagged");
  // GetComponent gives the box here, the collider added first, although the object now carries
  // two.
  EXPECT_EQ(guard.GetComponent<Collider>()->tag(), "Aiplayer")
      << "without a tag of its own it takes the object's";
  StepWithPhysics();
  const auto hit = Physics::Raycast({0, 0, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, guard.GetComponent<Collider>()) << "the detection volume is not hit";
  // With every layer in the mask, the same ray stops at the sphere, which shows that the layer
  // alone hid it before.
  const auto all = Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100.f, kAllLayersMask);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->collider, &volume);
}

// A bullet's step: the first "wall" on the segment, whatever stands before it.
TEST_F(ColliderEvents, LinecastTaggedFindsTheFirstTaggedColliderOnTheSegmentOnly) {
  MakeBox("Guard", {0, 0, 2}, false).SetTag("Aiplayer");
  MakeBox("Volume", {0, 0, 4}, true);
  GameObject& near = MakeBox("NearWall", {0, 0, 6}, false);
  near.SetTag("wall");
  MakeBox("FarWall", {0, 0, 9}, false).SetTag("wall");
  StepWithPhysics();
  struct Case {
    Vec3 from, to;
    const char* wall;  // null: none on the segment
    float distance;
  };
  // NearWall spans z from 5.5 to 6.5 and FarWall from 8.5 to 9.5. Starting at 6, inside NearWall,
  // the next tagged face is at 8.5, hence 2.5; coming back from 10, the first face is at 9.5,
  // hence 0.5.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 10}, "NearWall", 5.5f},     // through a guard and a trigger volume
      {{0, 0, 0}, {0, 0, 5.4f}, nullptr, 0.f},       // stops short of the wall
      {{0, 0, 0}, {0, 0, 5.51f}, "NearWall", 5.5f},  // ends just inside it
      {{0, 0, 6}, {0, 0, 10}, "FarWall", 2.5f},      // starts inside a wall
      {{0, 0, 10}, {0, 0, 0}, "FarWall", 0.5f},      // the other way round
      {{3, 0, 0}, {3, 0, 10}, nullptr, 0.f},         // beside every collider
      {{0, 0, 0}, {0, 0, 0}, nullptr, 0.f},          // no length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << FormatPosition(c.from) << " to " << FormatPosition(c.to));
    const auto hit = Physics::LinecastTagged(c.from, c.to, "wall");
    // Compares presence first and leaves the test on a mismatch, so the code below reads a hit
    // where a wall was expected.
    ASSERT_EQ(hit.has_value(), c.wall != nullptr);
    if (!hit) continue;
    EXPECT_EQ(hit->collider->gameObject().name(), c.wall);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The point and the distance are reported separately; this ties them to each other.
    EXPECT_NEAR(Distance(hit->point, c.from), c.distance, 1e-3f);
  }
}

// Colliders on static objects and colliders that pair with nothing are not posed every step; contacts and
// rays must not tell.
TEST_F(ColliderEvents, StaticAndContactlessCollidersStillMeetWhatTheirMovesReach) {
  GameObject& level = scene().CreateObject("Level");
  GameObject& zone = MakeBox("Zone", {0, 0, 0}, true);
  zone.transform().SetParent(&level.transform());
  level.SetStatic(true);
  Listener& l = zone.AddComponent<Listener>();
  MakeBox("Mover", {5, 0, 0}, false);
  StepWithPhysics(3);
  ASSERT_TRUE(l.events.empty());
  // The zone now spans x from 4.7 to 5.7 and meets the mover, which spans 4.5 to 5.5.
  zone.transform().SetPosition({5.2f, 0, 0});  // a static piece moved after all
  StepWithPhysics();
  EXPECT_EQ(l.events, (std::vector<std::string>{"enter Mover"}));
  // Only the parent moves, which carries the zone from x = 5.2 to -4.8 and out of the contact.
  level.transform().SetPosition({-10, 0, 0});  // its static parent
  StepWithPhysics();
  EXPECT_EQ(l.events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
  level.SetStatic(false);
  level.transform().SetPosition({0, 0, 0});
  StepWithPhysics();
  EXPECT_EQ(l.events.back(), "enter Mover") << "unmarked, it moves like any other";

  GameObject& target = MakeBox("Target", {0, 0, 9}, true);
  Collider& pick = *target.GetComponent<Collider>();
  pick.SetLayer(3);
  // An empty mask lets the collider pair with no layer, but rays can still find it.
  pick.SetContactMask(0);
  StepWithPhysics();
  // No physics step follows before the ray. A stale pose would give a hit at 8.5, whereas the new
  // one gives 20 - 0.5 = 19.5.
  target.transform().SetPosition({0, 0, 20});
  const auto seen = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f, LayerBit(3));
  ASSERT_TRUE(seen) << "a contact-less collider is posed before a ray that may see it";
  EXPECT_NEAR(seen->distance, 19.5f, 1e-4f);
  Listener& t = target.AddComponent<Listener>();
  MakeBox("Post", {0, 0, -10}, false);
  target.transform().SetPosition({0, 0, -10});
  StepWithPhysics();
  EXPECT_TRUE(t.events.empty()) << "it pairs with nothing";
  // Nothing moves here: the change of mask alone must bring the pair about in the next step.
  pick.SetContactMask(kAllLayersMask);
  StepWithPhysics();
  EXPECT_EQ(t.events, (std::vector<std::string>{"enter Post"})) << "given a mask, it pairs where it stands";
}

TEST_F(ColliderEvents, PhysicsWarningsNameTheObjectAndItsPosition) {
  // Keeps the expected warnings out of the test output; the last line turns the echo back on for
  // later tests.
  Log::SetEcho(false);
  Log::Clear();
  GameObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition({1, 0, 2});
  // A width of zero is enough for the warning, which is logged on adding the component, before a
  // step runs.
  crate.AddComponent<Collider>(ColliderShape::Box({0, 1, 1}), false);
  EXPECT_TRUE(
      Log::Contains("collider of 'Crate' at (1.00, 0.00, 2.00) has a size part that is not positive"));
  // One part that is not a number makes the whole pose unusable. The warning is looked for after a
  // step.
  crate.transform().SetRotation(Quat(std::nanf(""), 0, 0, 0));
  StepWithPhysics();
  // The position in the line is the transform's own, not a number now; the name is what matters.
  EXPECT_TRUE(Log::Contains("collider of 'Crate' at ("));
  EXPECT_TRUE(Log::Contains(") was given a pose that is not finite"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace ss::test
