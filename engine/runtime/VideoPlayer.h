#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace ss {

class VideoDecoder;

/// Plays the picture of a video file into a texture that UI images show, in game time, while its
/// object is active; never plays sound. Hidden means paused; showing it again plays on.
class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  /// Starts over from the end of the file (default true).
  bool isLooping = true;

  /// Opens `file` and puts its first picture in texture(); false with a log line (naming the file) when it
  /// cannot be opened, has no video stream or no picture can be decoded; the texture is then left as it was.
  bool SetSource(const std::filesystem::path& file);
  /// Plays `file` through `decoder`, opened on it off the main thread: its first picture at once when
  /// decoded already, the others as they are due and decoded; no frame waits for one.
  void SetSource(const std::filesystem::path& file, std::unique_ptr<VideoDecoder> decoder);
  /// The file playing; empty before a SetSource succeeded.
  const std::filesystem::path& source() const { return source_; }
  /// The texture each new picture is written into; the same object for the player's life.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Game seconds played since the source was set, restarting at each loop.
  double playTime() const { return playTime_; }
  /// Pictures decoded since the source was set (the first one included).
  int framesDecoded() const { return framesDecoded_; }

  /// Every frame while active: advances by the frame's game time and shows the picture now due.
  void Update() override;

 private:
  void DecodeNext();
  void ShowPending();

  std::unique_ptr<VideoDecoder> decoder_;
  std::filesystem::path source_;
  std::shared_ptr<Texture> texture_ = std::make_shared<Texture>();
  std::vector<uint8_t> pending_;
  double pendingSeconds_ = 0.0;
  bool hasPending_ = false;
  bool waiting_ = false;  // the next picture is still being decoded
  double shownSeconds_ = 0.0;
  double frameGap_ = 1.0 / 30.0;
  double playTime_ = 0.0;
  int framesDecoded_ = 0;
};

}  // namespace ss
