#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace ss {

/// The look of a low-poly figure: colours, build and headgear.
struct FigureLook {
  Vec4 skin{0.93f, 0.76f, 0.62f, 1.f};
  Vec4 shirt{0.2f, 0.4f, 0.8f, 1.f};
  Vec4 pants{0.15f, 0.15f, 0.2f, 1.f};
  Vec4 accent{0.1f, 0.1f, 0.1f, 1.f};
  float bulk = 1.f;    // torso width factor
  float height = 1.f;  // whole-figure scale
  enum class Hat { None, Cap, Helmet, Hood, Bandana, TopHat } hat = Hat::None;
  bool gun = false;  // a rifle held at the hip (guards)
};

/// Builds an articulated figure named "Body" under `parent` (joints Hips, Torso, Head, ArmL, ArmR,
/// LegL, LegR) with its Animator; `animator` settings decide which parameters drive it.
GameObject& BuildFigure(GameObject& parent, const FigureLook& look, FigureAnimatorSettings animator = {});

}  // namespace ss
