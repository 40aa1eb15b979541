/*
 * Moves bodies about in a PhysicsWorld and checks which contact events each step reports.
 * FindContacts compares the overlaps of now with those of the step before, so a test first sets
 * poses, layers, masks or flags, then steps, then reads the events. A new overlap gives one Enter,
 * a lasting one gives nothing, and a pair that ends gives an Exit unless a body was removed or
 * disabled. Because the world remembers its pairs between steps, the order of changes and steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace ss {
namespace {

using Type = ContactEvent::Type;

// GoogleTest builds a new fixture for each test, so no body, pair or layer setting carries over
// from one test to the next.
class ContactTest : public ::testing::Test {
 protected:
  // The pose is set straight after adding and before any step, so a body is first seen at its
  // given place. Tests that need another layer call world_.Add directly.
  BodyId Add(const ColliderShape& shape, Vec3 position, bool trigger, uint64_t user) {
    const BodyId id = world_.Add(shape, trigger, kDefaultLayer, user);
    Move(id, position);
    return id;
  }

  // Writes the whole pose, so it also puts rotation and scale back to identity; a scaled body
  // moved with this loses its scale. The quaternion takes w first.
  void Move(BodyId id, Vec3 position) { world_.SetPose(id, position, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f}); }

  // Events of one step.
  std::vector<ContactEvent> Step() {
    // A fresh list per call keeps the events of earlier steps out of the counts.
    std::vector<ContactEvent> events;
    world_.FindContacts(events);
    return events;
  }

  PhysicsWorld world_;
};

// The order of the two users counts: userA has to belong to the pair's first body. The checks are
// non-fatal, so a test asserts the number of events before it indexes into them.
void ExpectEvent(const ContactEvent& e, Type type, uint64_t userA, uint64_t userB) {
  EXPECT_EQ(e.type, type);
  EXPECT_EQ(e.userA, userA);
  EXPECT_EQ(e.userB, userB);
}

TEST_F(ContactTest, EnterOnceNoRepeatWhileOverlappingAndExitWhenApart) {
  // The box reaches x = 1 and the sphere has radius 0.5, so they meet while the sphere's centre is
  // nearer than x = 1.5: 1.3 and 1.2 overlap, 1.6 doesn't.
  const BodyId wall = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, false, 10);
  const BodyId zone = Add(ColliderShape::Sphere(0.5f), {5.f, 0.f, 0.f}, true, 20);
  EXPECT_TRUE(Step().empty());
  Move(zone, {1.3f, 0.f, 0.f});
  auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], Type::Enter, 10, 20);
  EXPECT_EQ(events[0].a, wall);
  EXPECT_EQ(events[0].b, zone);
  EXPECT_TRUE(Step().empty()) << "no repeat while still overlapping";
  Move(zone, {1.2f, 0.1f, 0.f});
  EXPECT_TRUE(Step().empty()) << "moving inside the overlap is no new enter";
  Move(zone, {1.6f, 0.f, 0.f});
  events = Step();
  ASSERT_EQ(events.size(), 1u) << "apart, though the bounding boxes still touch";
  ExpectEvent(events[0], Type::Exit, 10, 20);
  EXPECT_TRUE(Step().empty());
}

TEST_F(ContactTest, OverlapNeedsRealShapeContactNotBoundingBoxes) {
  // The box's corner is at (1, 1) and the sphere's centre at (1.8, 1.8), so they are sqrt(0.8² +
  // 0.8²) = 1.13 apart, more than the radius of 1.
  Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, false, 1);
  // Bounding boxes overlap at the corner, the sphere stays clear of the box.
  Add(ColliderShape::Sphere(1.f), {1.8f, 1.8f, 0.f}, true, 2);
  EXPECT_TRUE(Step().empty());
}

TEST_F(ContactTest, PairsOfEveryShapeKindAreFound) {
  // All three shapes reach 0.5 along x, so any two of them meet at a distance of 0.9 and are apart
  // at 1.1. One pair of offsets therefore serves all nine combinations.
  const ColliderShape shapes[] = {ColliderShape::Box(Vec3{1.f}), ColliderShape::Sphere(0.5f),
                                  ColliderShape::Capsule(0.5f, 2.f)};
  for (const ColliderShape& solid : shapes) {
    for (const ColliderShape& trigger : shapes) {
      // A world of its own for each combination keeps bodies of earlier rounds from adding pairs
      // to the count.
      PhysicsWorld world;
      const BodyId s = world.Add(solid, false, kDefaultLayer, 1);
      const BodyId t = world.Add(trigger, true, kDefaultLayer, 2);
      world.SetPose(s, Vec3{0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
      world.SetPose(t, {0.9f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
      std::vector<ContactEvent> events;
      world.FindContacts(events);
      ASSERT_EQ(events.size(), 1u) << int(solid.kind) << " with " << int(trigger.kind);
      EXPECT_EQ(events[0].type, Type::Enter);
      world.SetPose(t, {1.1f, 0.f, 0.f}, Quat{1.f, 0.f, 0.f, 0.f}, Vec3{1.f});
      // Without this the Enter of the first step could be counted along with the Exit expected
      // now.
      events.clear();
      world.FindContacts(events);
      ASSERT_EQ(events.size(), 1u) << int(solid.kind) << " with " << int(trigger.kind);
      EXPECT_EQ(events[0].type, Type::Exit);
    }
  }
}

TEST_F(ContactTest, SolidPairsGiveNoEventsAndTriggerPairsDo) {
  Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, false, 1);
  Add(ColliderShape::Box(Vec3{2.f}), {0.5f, 0.f, 0.f}, false, 2);
  EXPECT_TRUE(Step().empty()) << "solid-solid";
  // Placed 20 units away so the triggers reach neither solid; the one event can then only come
  // from the trigger pair.
  Add(ColliderShape::Box(Vec3{2.f}), {20.f, 0.f, 0.f}, true, 3);
  Add(ColliderShape::Box(Vec3{2.f}), {20.5f, 0.f, 0.f}, true, 4);
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], Type::Enter, 3, 4);
}

TEST_F(ContactTest, EventsComeSortedByThePairsIds) {
  const BodyId zone = Add(ColliderShape::Box(Vec3{2.f}), {30.f, 0.f, 0.f}, true, 100);
  // The spheres sit at x = 0.3, 0.6, 0.9 and 1.2. The last one starts at 0.8, still within the
  // zone's reach of 1, so all four overlap once the zone is at the origin.
  for (uint64_t user = 1; user <= 4; ++user)
    Add(ColliderShape::Sphere(0.4f), {float(user) * 0.3f, 0.f, 0.f}, false, user);
  Move(zone, Vec3{0.f});
  auto events = Step();
  ASSERT_EQ(events.size(), 4u);
  for (size_t i = 0; i < events.size(); ++i) {
    ExpectEvent(events[i], Type::Enter, 100, i + 1);
    if (i > 0) {
      EXPECT_LT(events[i - 1].b, events[i].b);
    }
  }
  // Leaving the two lower spheres while reaching a new one mixes exits and enters in pair order.
  Move(zone, {2.1f, 0.f, 0.f});
  // The zone now spans x = 1.1 to 3.1. Spheres 1 and 2 end at 0.7 and 1.0 and drop out, 3 and 4
  // end at 1.3 and 1.6 and stay without an event, and the fifth is new.
  const BodyId fifth = Add(ColliderShape::Sphere(0.4f), {2.f, 0.f, 0.f}, false, 5);
  events = Step();
  ASSERT_EQ(events.size(), 3u);
  ExpectEvent(events[0], Type::Exit, 100, 1);
  ExpectEvent(events[1], Type::Exit, 100, 2);
  ExpectEvent(events[2], Type::Enter, 100, 5);
  EXPECT_EQ(events[2].b, fifth);
}

TEST_F(ContactTest, RemovingABodyDropsItsPairsWithoutExit) {
  const BodyId zone = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 1);
  Add(ColliderShape::Sphere(0.5f), Vec3{0.f}, false, 2);
  ASSERT_EQ(Step().size(), 1u);
  world_.Remove(zone);
  EXPECT_TRUE(Step().empty());
  // The freed slot goes to a new body: its overlap is a fresh enter.
  const BodyId again = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 3);
  // The id must differ even where the slot is the same, or a holder of the old id would reach the
  // new body.
  EXPECT_NE(again, zone);
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Enter);
  // Either side is accepted, since the new body's place in the pair isn't what this test pins
  // down.
  EXPECT_TRUE(events[0].userA == 3 || events[0].userB == 3);
}

TEST_F(ContactTest, DisablingDropsPairsSilentlyAndReenablingGivesANewEnter) {
  const BodyId zone = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 1);
  const BodyId guard = Add(ColliderShape::Capsule(0.5f, 2.f), Vec3{0.f}, false, 2);
  ASSERT_EQ(Step().size(), 1u);
  // Both sides of the pair get a turn, as disabling either the trigger or the solid has to drop
  // it.
  for (const BodyId toggled : {zone, guard}) {
    world_.SetEnabled(toggled, false);
    EXPECT_TRUE(Step().empty());
    // A second quiet step shows that the Exit isn't merely delayed.
    EXPECT_TRUE(Step().empty());
    world_.SetEnabled(toggled, true);
    const auto events = Step();
    ASSERT_EQ(events.size(), 1u);
    ExpectEvent(events[0], Type::Enter, 1, 2);
  }
}

TEST_F(ContactTest, ChangingTheTriggerFlagStartsOrEndsPairs) {
  const BodyId zone = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 1);
  Add(ColliderShape::Sphere(0.5f), Vec3{0.f}, false, 2);
  ASSERT_EQ(Step().size(), 1u);
  // Both bodies are solid from here, a kind of pair that isn't reported. Unlike disabling, this
  // ends the pair with an Exit.
  world_.SetTrigger(zone, false);
  auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], Type::Exit, 1, 2);
  world_.SetTrigger(zone, true);
  events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], Type::Enter, 1, 2);
}

// A trigger on layer 2 over a wall on layer 8, as a guard's detection volume over the level.
TEST_F(ContactTest, LayerMatrixCellsKeepPairsApartAndSwitchingThemEndsOrStartsPairs) {
  // None of the three gets a pose; the expected counts rely on new bodies starting out in the same
  // place.
  const BodyId zone = world_.Add(ColliderShape::Sphere(1.f), true, 2, 1);
  const BodyId wall = world_.Add(ColliderShape::Box(Vec3{2.f}), false, 8, 2);
  const BodyId other = world_.Add(ColliderShape::Sphere(0.5f), true, 3, 3);
  EXPECT_TRUE(world_.LayersCollide(2, 8)) << "every pair may meet by default";
  // Set as (8, 2) and read as (2, 8), so a matrix that stored just one of the two cells would fail
  // here.
  world_.SetLayerCollision(8, 2, false);
  EXPECT_FALSE(world_.LayersCollide(2, 8)) << "cells are symmetric";
  EXPECT_TRUE(world_.LayersCollide(2, 3));
  auto events = Step();
  ASSERT_EQ(events.size(), 2u) << "only the pairs with the layer 3 trigger";
  for (const ContactEvent& e : events) EXPECT_TRUE(e.userA == 3 || e.userB == 3);

  world_.SetLayerCollision(2, 8, true);
  events = Step();
  ASSERT_EQ(events.size(), 1u) << "a cell switched on finds its pairs";
  ExpectEvent(events[0], Type::Enter, 1, 2);
  world_.SetLayerCollision(2, 8, false);
  events = Step();
  ASSERT_EQ(events.size(), 1u) << "a cell switched off ends its pairs";
  ExpectEvent(events[0], Type::Exit, 1, 2);

  // Moving a body between layers is seen the same way.
  world_.SetLayer(zone, 4);
  // Cell (4, 8) was left on, so the zone now meets the wall. Its pair with the layer 3 trigger
  // goes on and gives no event.
  events = Step();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], Type::Enter, 1, 2);
  world_.SetLayer(zone, 2);
  events = Step();
  ASSERT_EQ(events.size(), 1u) << "the zone leaves the wall and keeps the layer 3 trigger";
  ExpectEvent(events[0], Type::Exit, 1, 2);
  EXPECT_EQ(events[0].a, zone);
  EXPECT_EQ(events[0].b, wall);
  world_.SetLayer(other, 8);
  events = Step();
  ASSERT_EQ(events.size(), 1u) << "the triggers part; the layer 8 wall and trigger still meet";
  ExpectEvent(events[0], Type::Exit, 1, 3);

  // Layers run from 0 to 31. A shift by -1 or 40 must not spill into a valid cell, which the check
  // of (0, 31) samples.
  world_.SetLayerCollision(-1, 40, false);
  EXPECT_FALSE(world_.LayersCollide(-1, 40));
  EXPECT_TRUE(world_.LayersCollide(0, 31)) << "a cell outside the layers changes nothing";
}

// A detection volume that looks only for characters (layer 0), among walls (layer 8) and bullets (layer 2).
TEST_F(ContactTest, ContactMaskLimitsOneBodysPairsOnTopOfTheMatrix) {
  // All four bodies overlap, which makes six pairs. The zone's mask takes away those with the wall
  // and the bullet and leaves four. The other bodies keep their masks, so one side refusing is
  // enough.
  const BodyId zone = world_.Add(ColliderShape::Sphere(2.f), true, 2, 1);
  world_.Add(ColliderShape::Box(Vec3{1.f}), false, 8, 2);
  world_.Add(ColliderShape::Sphere(0.2f), true, 2, 3);
  world_.Add(ColliderShape::Sphere(0.5f), true, 0, 4);
  world_.SetContactMask(zone, LayerBit(0));
  auto events = Step();
  ASSERT_EQ(events.size(), 4u) << "zone-character, and the wall, bullet and character among themselves";
  for (const ContactEvent& e : events) {
    if (e.userA == 1) {
      EXPECT_EQ(e.userB, 4u) << "the zone meets the character only";
    }
  }

  world_.SetContactMask(zone, kAllLayersMask);
  events = Step();
  ASSERT_EQ(events.size(), 2u) << "the zone meets the wall and the bullet once its mask allows";
  // An empty mask ends the zone's three pairs with Exits, while the three pairs among the other
  // bodies go on unreported.
  world_.SetContactMask(zone, 0u);
  events = Step();
  ASSERT_EQ(events.size(), 3u);
  for (const ContactEvent& e : events) {
    EXPECT_EQ(e.type, Type::Exit);
    EXPECT_EQ(e.userA, 1u);
  }
}

// More pairs than Bullet's preallocated pools hold: every one is still found and ended.
TEST_F(ContactTest, ManyMoreOverlapsThanThePoolsHoldAreAllFound) {
  // The triggers stand 3 units apart with radius 0.3, so they touch the big box and not one
  // another: 600 pairs. The 40 stacked ones all meet, giving 40 with the box plus 40 * 39 / 2 =
  // 780 among themselves, 820 in total.
  constexpr int kTriggers = 600, kStacked = 40;
  Add(ColliderShape::Box({100.f, 1.f, 100.f}), Vec3{0.f}, false, 1);
  std::vector<BodyId> triggers;
  for (int i = 0; i < kTriggers; ++i)
    triggers.push_back(Add(ColliderShape::Sphere(0.3f), {-45.f + (i % 30) * 3.f, 0.f, -45.f + (i / 30) * 3.f},
                           true, 100 + i));
  EXPECT_EQ(Step().size(), size_t(kTriggers));
  for (const BodyId id : triggers) world_.Remove(id);
  EXPECT_TRUE(Step().empty());
  for (int i = 0; i < kStacked; ++i) Add(ColliderShape::Sphere(0.3f), {0.f, 0.f, 0.f}, true, 1000 + i);
  const auto events = Step();
  EXPECT_EQ(events.size(), size_t(kStacked) * (kStacked + 1) / 2) << "with the box, and every trigger pair";
}

TEST_F(ContactTest, ScaleAndShapeChangesAreSeenByOverlaps) {
  const BodyId zone = Add(ColliderShape::Sphere(0.5f), Vec3{0.f}, true, 1);
  Add(ColliderShape::Box(Vec3{1.f}), {2.f, 0.f, 0.f}, false, 2);
  EXPECT_TRUE(Step().empty());
  // The box begins at x = 1.5. A radius of 0.5 * 3.2 = 1.6 reaches it although the large scale is
  // on z, because a sphere stays round.
  world_.SetPose(zone, Vec3{0.f}, Quat{1.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 3.2f});
  ASSERT_EQ(Step().size(), 1u) << "the radius takes the largest axis of the scale";
  // Even at the 3.2 scale the radius is now 0.32, well short of the box.
  world_.SetShape(zone, ColliderShape::Sphere(0.1f));
  const auto events = Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Exit);
}

TEST_F(ContactTest, StaleIdsAreIgnored) {
  const BodyId stale = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 1);
  world_.Remove(stale);
  const BodyId fresh = Add(ColliderShape::Box(Vec3{2.f}), Vec3{0.f}, true, 2);
  ASSERT_EQ(fresh.index, stale.index) << "the slot is reused, so only the generation tells them apart";
  Add(ColliderShape::Sphere(0.5f), Vec3{0.f}, false, 3);
  ASSERT_EQ(Step().size(), 1u);

  // Each of these calls would change the live body in the slot if the generation weren't compared:
  // it would vanish, lose its pair, be skipped by default rays, shrink or move off.
  world_.Remove(stale);
  world_.SetEnabled(stale, false);
  world_.SetTrigger(stale, false);
  world_.SetLayer(stale, kIgnoreRaycastLayer);
  world_.SetShape(stale, ColliderShape::Sphere(0.01f));
  Move(stale, {50.f, 0.f, 0.f});
  EXPECT_FALSE(world_.Contains(stale));
  EXPECT_EQ(world_.UserData(stale), 0u);
  EXPECT_FALSE(world_.Contains(BodyId{}));
  // Index 999 lies beyond the slots in use, so the range has to be checked before the generation
  // is read.
  EXPECT_EQ(world_.UserData(BodyId{999, 1}), 0u);
  world_.Remove(BodyId{999, 1});

  EXPECT_TRUE(world_.Contains(fresh));
  EXPECT_EQ(world_.UserData(fresh), 2u);
  EXPECT_TRUE(Step().empty()) << "the live body in the slot kept its pair";
  // The ray meets the fresh box at x = -1, before the sphere inside it at x = -0.5. A layer, size
  // or pose written through the stale id would show here.
  const auto hit = world_.Raycast({-5.f, 0.f, 0.f}, kRight, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, fresh);
}

}  // namespace
}  // namespace ss
