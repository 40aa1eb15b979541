#include "engine/platform/BannerSlot.h"

#include <mutex>

namespace ss {
namespace {

struct SlotState {
  std::mutex mutex;
  BannerCreative creative;
  std::optional<ShownBanner> shown;
  const void* owner = nullptr;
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

void BannerSlot::Show(ShownBanner banner, const void* owner) {
  std::lock_guard lock(State().mutex);
  State().shown = std::move(banner);
  State().owner = owner;
}

void BannerSlot::Clear(const void* owner) {
  std::lock_guard lock(State().mutex);
  if (owner && State().owner != owner) return;
  State().shown.reset();
  State().owner = nullptr;
}

std::optional<ShownBanner> BannerSlot::Visible() {
  std::lock_guard lock(State().mutex);
  return State().shown;
}

}  // namespace ss
