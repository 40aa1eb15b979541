/*
 * Keeps the one banner of the bottom strip in process-wide state behind a single mutex. Show
 * replaces the banner, its owner and its click together, and Clear drops the three together, so a
 * reader never sees a mix of two banners. Visible hands out a copy for drawing, and TakePress
 * tests a press against the strip and then runs the click.
 */
#include "engine/platform/BannerSlot.h"

#include <mutex>

#include "engine/ui/BannerStrip.h"

namespace ss {
namespace {

struct SlotState {
  std::mutex mutex;
  BannerCreative creative;
  std::optional<ShownBanner> shown;
  const void* owner = nullptr;
  std::function<void()> onClick;
};

// Never destroyed: an SDK thread may still write while the process exits.
SlotState& State() {
  static auto* state = new SlotState();
  return *state;
}

}  // namespace

void BannerSlot::SetHouseCreative(BannerCreative creative) {
  std::lock_guard lock(State().mutex);
  State().creative = std::move(creative);
}

BannerCreative BannerSlot::HouseCreative() {
  std::lock_guard lock(State().mutex);
  return State().creative;
}

void BannerSlot::Show(ShownBanner banner, const void* owner, std::function<void()> onClick) {
  std::lock_guard lock(State().mutex);
  State().shown = std::move(banner);
  State().owner = owner;
  State().onClick = std::move(onClick);
}

void BannerSlot::Clear(const void* owner) {
  std::lock_guard lock(State().mutex);
  // Without this, a late Clear from a replaced owner would wipe the newer banner.
  if (owner && State().owner != owner) return;
  State().shown.reset();
  State().owner = nullptr;
  State().onClick = nullptr;
}

std::optional<ShownBanner> BannerSlot::Visible() {
  std::lock_guard lock(State().mutex);
  return State().shown;
}

bool BannerSlot::TakePress(Vec2 point, Vec2 screen) {
  std::function<void()> click;
  {
    std::lock_guard lock(State().mutex);
    const float strip = BannerStripPixels({static_cast<int>(screen.x), static_cast<int>(screen.y)});
    if (!State().shown || point.y >= strip || point.x < 0.f || point.x >= screen.x) return false;
    // Copied so that a Show or Clear on another thread cannot destroy the callable while it runs.
    click = State().onClick;
  }
  // Outside the lock: the click raises banner events whose handlers may show or clear the strip.
  if (click) click();
  return true;
}

}  // namespace ss
