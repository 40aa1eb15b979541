/*
 * Assembles a character from plain boxes, spheres and cylinders hung on a tree of empty joints.
 * The hips carry the legs and the torso, and the torso carries the head and the arms, so moving a
 * joint takes along all that hangs below it. The look supplies colours, proportions, headgear and
 * an optional gun, while the animator settings pass through untouched to the component on the
 * body.
 */
#include "game/player/Figure.h"

#include "engine/core/Scene.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

// Joints stay unscaled: the stretched sizes belong to the visuals beside them, so a wide chest
// does not distort the head or arms.
GameObject& Joint(GameObject& parent, const std::string& name, Vec3 position) {
  GameObject& j = parent.scene().CreateObject(name, &parent);
  j.transform().SetLocalPosition(position);
  return j;
}

// Offsets are relative to the head joint, which is the centre of the 0.32 face cube: its top is at
// y 0.16 and its front at z 0.16. Peaks therefore use positive z, and the bandana's knot negative
// z.
void Headgear(GameObject& head, const FigureLook& look) {
  using Hat = FigureLook::Hat;
  const SurfaceMaterial m = kit::Plain(look.accent);
  switch (look.hat) {
    case Hat::Cap:
      kit::Visual(head, "Cap", kit::UnitBox(), {0.f, 0.2f, 0.f}, {0.36f, 0.1f, 0.36f}, m);
      kit::Visual(head, "Peak", kit::UnitBox(), {0.f, 0.16f, 0.22f}, {0.3f, 0.04f, 0.16f}, m);
      break;
    case Hat::Helmet:
      kit::Visual(head, "Helmet", kit::UnitSphere(), {0.f, 0.12f, 0.f}, {0.42f, 0.32f, 0.42f}, m);
      break;
    case Hat::Hood:
      kit::Visual(head, "Hood", kit::UnitBox(), {0.f, 0.05f, -0.04f}, {0.4f, 0.42f, 0.4f}, m);
      break;
    case Hat::Bandana:
      kit::Visual(head, "Bandana", kit::UnitBox(), {0.f, 0.1f, 0.f}, {0.37f, 0.08f, 0.37f}, m);
      kit::Visual(head, "Knot", kit::UnitBox(), {0.f, 0.08f, -0.22f}, {0.08f, 0.08f, 0.12f}, m);
      break;
    case Hat::TopHat:
      kit::Visual(head, "Brim", kit::UnitCylinder(), {0.f, 0.18f, 0.f}, {0.5f, 0.03f, 0.5f}, m);
      kit::Visual(head, "Crown", kit::UnitCylinder(), {0.f, 0.34f, 0.f}, {0.32f, 0.3f, 0.32f}, m);
      break;
    case Hat::None:
      break;
  }
}

}  // namespace

GameObject& BuildFigure(GameObject& parent, const FigureLook& look, FigureAnimatorSettings animator) {
  GameObject& body = parent.scene().CreateObject("Body", &parent);
  // `height` is a factor, not a length: at 1 the bare head ends 1.8 units above the parent's
  // origin (0.9 + 0.08 + 0.66 + 0.16). Scaling the body leaves the parent's own scale alone.
  body.transform().SetLocalScale(Vec3(look.height));
  const float w = look.bulk;
  GameObject& hips = Joint(body, "Hips", {0.f, 0.9f, 0.f});
  kit::Visual(hips, "Pelvis", kit::UnitBox(), {0.f, 0.f, 0.f}, {0.42f * w, 0.18f, 0.26f},
              kit::Plain(look.pants));
  // `bulk` moves the limbs apart along with the wider trunk but does not thicken them. Each thigh
  // is centred half its length below the joint, so the leg swings from its upper end.
  for (const auto& [name, x] : {std::pair{"LegL", -0.12f}, std::pair{"LegR", 0.12f}}) {
    GameObject& leg = Joint(hips, name, {x * w, -0.05f, 0.f});
    kit::Visual(leg, "Thigh", kit::UnitBox(), {0.f, -0.4f, 0.f}, {0.16f, 0.8f, 0.18f},
                kit::Plain(look.pants));
    kit::Visual(leg, "Shoe", kit::UnitBox(), {0.f, -0.82f, 0.05f}, {0.17f, 0.08f, 0.28f},
                kit::Plain(look.accent));
  }
  GameObject& torso = Joint(hips, "Torso", {0.f, 0.08f, 0.f});
  kit::Visual(torso, "Chest", kit::UnitBox(), {0.f, 0.3f, 0.f}, {0.48f * w, 0.58f, 0.28f},
              kit::Plain(look.shirt));
  GameObject& head = Joint(torso, "Head", {0.f, 0.66f, 0.f});
  kit::Visual(head, "Face", kit::UnitBox(), {0.f, 0.0f, 0.f}, {0.32f, 0.32f, 0.32f}, kit::Plain(look.skin));
  // Lies just on the face's front, from z 0.16 to 0.17; set further back, the face would cover it.
  kit::Visual(head, "Eyes", kit::UnitBox(), {0.f, 0.03f, 0.165f}, {0.22f, 0.05f, 0.01f},
              kit::Plain({0.05f, 0.05f, 0.08f, 1.f}));
  Headgear(head, look);
  for (const auto& [name, x] : {std::pair{"ArmL", -0.3f}, std::pair{"ArmR", 0.3f}}) {
    GameObject& arm = Joint(torso, name, {x * w, 0.55f, 0.f});
    kit::Visual(arm, "Sleeve", kit::UnitBox(), {0.f, -0.25f, 0.f}, {0.13f, 0.5f, 0.14f},
                kit::Plain(look.shirt));
    kit::Visual(arm, "Hand", kit::UnitBox(), {0.f, -0.55f, 0.f}, {0.11f, 0.12f, 0.11f},
                kit::Plain(look.skin));
  }
  if (look.gun)  // held at the hip, so it points where the guard faces whatever the arms do
    kit::Visual(torso, "Gun", kit::UnitBox(), {0.2f * w, 0.2f, 0.32f}, {0.08f, 0.12f, 0.62f},
                kit::Plain({0.12f, 0.12f, 0.12f, 1.f}));
  body.AddComponent<Animator>(std::move(animator));
  return body;
}

}  // namespace ss
