/*
 * Chooses the panel's position by measuring how much of the figures each slot would cover. Place
 * projects the active player and guards to screen boxes, tries the slots in order and sums the
 * overlap areas. The choice is made afresh on each call, with no memory of the previous slot.
 */
#include "game/tutorial/TutorialHintPlacement.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/level/LevelGenerator.h"

namespace ss {
namespace {

// The player's figure with its health bar, and a guard with the red spot above it, units.
constexpr float kPlayerTop = 2.5f, kGuardTop = 3.f, kHalfWidth = 0.6f;

float Overlap(const Rect& a, const Rect& b) {
  // A negative extent means the rects are apart on that axis. Both are tested before multiplying,
  // since -2 by -3 would otherwise count as an overlap of 6.
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0.f && h > 0.f ? w * h : 0.f;
}

}  // namespace

Rect TutorialHintPlacement::FigureOnScreen(const Vec3& feet, float top) {
  const Camera* camera = Camera::Main();
  if (!camera) return {};
  // Starts inside out so that the first projected corner sets both bounds. All eight corners are
  // projected because under perspective the outermost one depends on the view.
  Rect box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (float dx : {-kHalfWidth, kHalfWidth})
    for (float dz : {-kHalfWidth, kHalfWidth})
      for (float y : {0.f, top}) {
        const Vec3 p = camera->WorldToScreenPoint(feet + Vec3(dx, y, dz));
        box.min = glm::min(box.min, Vec2(p.x, p.y));
        box.max = glm::max(box.max, Vec2(p.x, p.y));
      }
  return box;
}

void TutorialHintPlacement::OnEnable() { Place(); }

void TutorialHintPlacement::LateUpdate() { Place(); }

void TutorialHintPlacement::Place() {
  UiRect* rect = gameObject().GetComponent<UiRect>();
  const LevelGenerator* generator = LevelGenerator::Instance.get();
  if (!rect || slots.empty() || !generator) return;
  std::vector<Rect> figures;
  if (generator->Player && generator->Player->activeInHierarchy())
    figures.push_back(FigureOnScreen(generator->Player->transform().position(), kPlayerTop));
  for (const Ref<GameObject>& g : generator->AiPlayers)
    if (g && g->activeInHierarchy()) figures.push_back(FigureOnScreen(g->transform().position(), kGuardTop));
  Vec2 best = slots.front();
  float bestCover = std::numeric_limits<float>::max();
  for (const Vec2& slot : slots) {
    // The panel is really moved to each slot, because ScreenRect reports where it is now; the call
    // after the loop puts it on the winner.
    rect->SetAnchoredPosition(slot);
    const Rect at = rect->ScreenRect();
    float cover = 0.f;
    for (const Rect& f : figures) cover += Overlap(at, f);
    // Strictly less, so a tie keeps the earlier slot: covers of 40, 25 and 25 pick the second.
    if (cover < bestCover) {
      bestCover = cover;
      best = slot;
    }
    if (cover == 0.f) break;
  }
  rect->SetAnchoredPosition(best);
}

}  // namespace ss
