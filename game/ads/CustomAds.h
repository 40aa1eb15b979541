#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ss {

class GameObject;
class VideoDecoder;
class VideoPlayer;
struct DecodedImage;

/// The house-ad panel's controller: asks the ad server which app to show, downloads its picture or
/// video into the data folder, shows it on `custom_ad` and makes both buttons open the app's store page.
class CustomAds : public Component {
 public:
  /// Where the panel is on its way, for the report.
  enum class State { Hidden, Requesting, Downloading, Shown };
  /// Largest media file downloaded, in bytes after decompression (20 MiB).
  static constexpr size_t kMaxMediaBytes = size_t{20} << 20;

  /// The panel, with a button; hidden until its media is ready.
  Ref<GameObject> custom_ad;
  /// The panel's second button, opening the same store page.
  Ref<GameObject> download_butn;
  /// Plays the downloaded video.
  Ref<VideoPlayer> video_player;
  /// The object showing the picture.
  Ref<GameObject> Image;
  /// The object showing the video.
  Ref<GameObject> Video;

  /// The panel of the loaded home screen; null when none.
  static Ref<CustomAds> Current;

  /// Creation: becomes Current.
  void Awake() override;
  /// Once: starts Download_Custom_Ad_Data.
  void Start() override;

  /// Timed sequence: configuration, media download, then the panel shown with live buttons.
  Sequence Download_Custom_Ad_Data();

  /// Where the panel is.
  State state() const { return state_; }
  /// "image" or "video" once chosen; empty before.
  const std::string& kind() const { return kind_; }
  /// "hidden", "requesting", "downloading" or "shown".
  static const char* StateName(State state);

 private:
  bool ShowPicture(DecodedImage decoded);
  bool ShowVideo(const std::string& path, std::unique_ptr<VideoDecoder> decoder);
  void WireButtons(std::shared_ptr<const nlohmann::json> entry);

  State state_ = State::Hidden;
  std::string kind_;
};

}  // namespace ss
