#pragma once
// What the bottom banner strip shows; written by an ads back end from any thread, read by the renderer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ss {

/// The picture of a house banner: the stand-in's own ad, supplied by the game.
struct BannerCreative {
  /// Large line on the banner.
  std::string headline = "Play more";
  /// Smaller line under it.
  std::string tagline;
  /// Call-to-action button label.
  std::string action = "OPEN";
  /// Strip colour (RGBA 0..1).
  Vec4 background{0.10f, 0.12f, 0.20f, 1.f};
  /// Button and accent colour.
  Vec4 accent{0.98f, 0.78f, 0.20f, 1.f};
  /// Colour swatches drawn as a row of badges (the skins on offer); may be empty.
  std::vector<Vec4> swatches;
  /// Runs on the main thread after each tap on the shown house banner, once its events are raised; may be
  /// empty.
  std::function<void()> onTap;
};

/// A banner on screen: its creative and the ad unit it was loaded for.
struct ShownBanner {
  /// What to draw.
  BannerCreative creative;
  /// The ad unit of the view that shows it.
  std::string adUnitId;
};

/// The one bottom strip. Thread-safe; the strip's height is BannerStripPixels of the window.
class BannerSlot {
 public:
  /// Sets the creative a stand-in banner shows from its next Show on.
  static void SetHouseCreative(BannerCreative creative);
  /// The creative set last (defaults when none was set).
  static BannerCreative HouseCreative();
  /// Puts `banner` of the view `owner` in the strip, replacing what was there; `onClick` runs on the main
  /// thread for each press on it (none: presses are still kept from the game).
  static void Show(ShownBanner banner, const void* owner, std::function<void()> onClick = {});
  /// Empties the strip if it still shows the banner of `owner`; null empties it whatever it shows.
  static void Clear(const void* owner);
  /// The banner in the strip, if any.
  static std::optional<ShownBanner> Visible();
  /// Whether a press at `point` (window pixels, bottom-left origin) of a `screen`-sized window lands on a
  /// shown banner; if so the banner's click runs. Main thread, once per press.
  static bool TakePress(Vec2 point, Vec2 screen);
};

}  // namespace ss
