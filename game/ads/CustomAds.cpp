/*
 * Takes the house ad from server request to tappable panel. Start launches a coroutine that
 * fetches the entry, downloads its picture or video, has a background job decode and save it, then
 * fills the matching view, activates the panel and wires the buttons. The job works only on its
 * own folder copy, bytes and box size; game objects are touched by the coroutine alone. Failures
 * after the folder check go through one helper that logs the reason and returns state_ to Hidden.
 */
#include "game/ads/CustomAds.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BackgroundJob.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/runtime/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdConfig.h"
#include "game/shell/SoundManager.h"

namespace ss {

namespace fs = std::filesystem;

namespace {

constexpr const char* kImageFile = "imageFile.jpg";
constexpr const char* kVideoFile = "videoFile.mp4";
constexpr double kMediaTimeoutSeconds = 60;

// What the worker made of the downloaded bytes: a picture ready to show, a video opened on the saved file,
// or why nothing changed.
struct Prepared {
  // At most one of picture and video is set, and neither when error has text. The sequence relies
  // on this: it tests error alone before using either.
  std::optional<DecodedImage> picture;
  std::unique_ptr<VideoDecoder> video;
  std::string error;
};

// Off the main thread: a file is replaced only by media that decodes, so a bad download never
// overwrites a good file. Pictures are kept no larger than `box`, the card's media box.
Prepared PreparePicture(DataFolder folder, std::string bytes, Vec2 box) {
  Prepared out;
  out.picture = ImageDecoder::Decode(bytes, &out.error, static_cast<int>(box.x), static_cast<int>(box.y));
  if (out.picture && !folder.WriteWholeFile(kImageFile, bytes)) out.error = "the picture cannot be saved";
  // Also drops a picture that decoded but could not be saved, so a result with an error carries no
  // picture.
  if (!out.error.empty()) out.picture.reset();
  return out;
}

// Tests the download under a trial name: the file must open, yield one picture and rewind before
// it is renamed to kVideoFile. Every failure after the write removes the trial file.
Prepared PrepareVideo(DataFolder folder, std::string bytes, Vec2 box) {
  Prepared out;
  // A job left running by an earlier home screen may still be writing its own trial file.
  static std::atomic<int> trials{0};
  // The counter is shared by all jobs of this run, giving videoFile.mp4.new1, then
  // videoFile.mp4.new2, so two jobs never write to the same trial file.
  const std::string trial = std::string(kVideoFile) + ".new" + std::to_string(++trials);
  if (!folder.WriteWholeFile(trial, bytes)) {
    out.error = "the video cannot be saved";
    return out;
  }
  const fs::path trialPath = folder.Path() / trial;
  out.video = VideoDecoder::Open(trialPath, &out.error, static_cast<int>(box.x), static_cast<int>(box.y));
  std::vector<uint8_t> picture;
  if (out.video && !out.video->NextFrame(picture, nullptr))
    out.error = "no picture in the video can be decoded";
  // The open file follows the rename, so the player goes on with this decoder from the first picture.
  if (out.error.empty() && !(out.video->Rewind() && out.video->WaitForNextFrame()))
    out.error = "the video cannot start over";
  std::error_code ec;
  // When an earlier step failed, the rename is skipped and ec stays clear, so the first reason is
  // not overwritten below.
  if (out.error.empty()) fs::rename(trialPath, folder.Path() / kVideoFile, ec);
  if (ec) out.error = "the video cannot be saved (" + ec.message() + ")";
  if (!out.error.empty()) {
    // Releases the decoder before deleting the file it was opened on. The result of the removal is
    // ignored, since error already holds the reason to report.
    out.video.reset();
    fs::remove(trialPath, ec);
  }
  return out;
}

// The media box's size in canvas units: media is never kept larger than the card shows it.
Vec2 MediaBox(const Ref<GameObject>& view) {
  // sizeDelta is the box's full size when its two anchors coincide. A missing view, parent or
  // UiRect gives (0, 0).
  const UiRect* box = view && view->parent() ? view->parent()->GetComponent<UiRect>() : nullptr;
  return box ? box->sizeDelta() : Vec2(0.f);
}

// Shrinks `media` to the picture's proportions inside its parent's box, centred, so nothing is stretched.
void FitAspect(GameObject& media, int width, int height) {
  UiRect* rect = media.GetComponent<UiRect>();
  const UiRect* box = media.parent() ? media.parent()->GetComponent<UiRect>() : nullptr;
  if (!rect || !box || width <= 0 || height <= 0) return;
  const Vec2 area = box->sizeDelta();
  // The tighter axis decides: a 600x200 picture in a 300x200 box gets min(0.5, 1) = 0.5 and
  // becomes 300x100. Small pictures are enlarged too: 150x100 gets 2 and fills the box.
  const float scale = std::min(area.x / static_cast<float>(width), area.y / static_cast<float>(height));
  // With both anchors on one point the span between them is zero, so the size set below is the
  // whole size and not an addition to the span.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetAnchoredPosition({0.f, 0.f});
  rect->SetSize({width * scale, height * scale});
}

void ClickSound() { SoundManager::Play_Click(); }

// The store link is read from the kept entry at every tap, as the server gave it.
void OpenStoreLink(const nlohmann::json& entry) {
  // The sound comes first, so a tap is heard even when the entry has no link to open.
  ClickSound();
  std::string error;
  if (std::optional<std::string> link = ad_config::TextMember(entry, "preview_store_link", &error))
    UrlOpener::Open(*link);
  else
    Log::Error("house ad tapped, nothing to open: " + error);
}

}  // namespace

Ref<CustomAds> CustomAds::Current;

const char* CustomAds::StateName(State state) {
  switch (state) {
    case State::Requesting:
      return "requesting";
    case State::Downloading:
      return "downloading";
    case State::Shown:
      return "shown";
    // Hidden shares the final return, which also covers a value outside the enum.
    case State::Hidden:
      break;
  }
  return "hidden";
}

void CustomAds::Awake() { Current = Ref<CustomAds>(this); }

void CustomAds::Start() { StartSequence("Download_Custom_Ad_Data", Download_Custom_Ad_Data()); }

Sequence CustomAds::Download_Custom_Ad_Data() {
  const DataFolder* folder = DataFolder::Main();
  if (!folder) {
    Log::Warn("house ad off: there is no data folder to keep its media in");
    co_return;
  }
  // A copy, because the job takes its own DataFolder and the path is needed again after the waits.
  const DataFolder files = *folder;
  // Only logs and resets state_; each caller must still co_return. The panel object is not
  // touched.
  auto stop = [this](const std::string& why) {
    Log::Warn("house ad not shown: " + why);
    state_ = State::Hidden;
  };

  state_ = State::Requesting;
  std::shared_ptr<HttpRequest> request = ad_config::Request();
  co_await UntilDone(*request);
  // There is no built-in house ad to fall back on, so a missing answer ends the sequence here.
  if (ad_config::IsNetworkFailure(*request)) {
    stop("no answer from the ad server (" + request->Error() + ")");
    co_return;
  }
  std::string error;
  std::optional<nlohmann::json> first = ad_config::FirstEntry(*request, &error);
  if (!first) {
    stop(error);
    co_return;
  }
  // Shared ownership lets the button listeners go on reading the entry after this coroutine has
  // ended.
  auto entry = std::make_shared<const nlohmann::json>(std::move(*first));
  const std::optional<std::string> priority = ad_config::TextMember(*entry, "preview_priority", &error);
  // Only the exact text "image" selects the picture; any other text, even "Image", selects the
  // video. A missing priority leaves address empty, with error already set by the first TextMember
  // call.
  const bool picture = priority && *priority == "image";
  const std::optional<std::string> address =
      priority ? ad_config::TextMember(*entry, picture ? "image_preview" : "video_preview", &error)
               : std::nullopt;
  if (!address) {
    stop(error);
    co_return;
  }
  if (!picture) Log::Info(*address);
  if (!UrlOpener::IsOpenable(*address)) {
    stop("the media address '" + *address + "' is not an http or https address");
    co_return;
  }
  kind_ = picture ? "image" : "video";

  state_ = State::Downloading;
  std::shared_ptr<HttpRequest> media =
      HttpClient::Main().Get(*address, HttpOptions{.totalTimeoutSeconds = kMediaTimeoutSeconds,
                                                   .maxBodyBytes = kMaxMediaBytes,
                                                   .decompress = false});
  co_await UntilDone(*media);
  if (media->Failed()) {
    stop("the " + kind_ + " download failed (" + media->Error() + "); the earlier file is kept");
    co_return;
  }
  // MediaBox is evaluated while the captures are built, before the job runs, so the worker never
  // reads game objects. The lambda is mutable so that it can move the downloaded bytes on instead
  // of copying them.
  BackgroundJob<Prepared> job = BackgroundJob<Prepared>::Start(
      [prepare = picture ? PreparePicture : PrepareVideo, files, bytes = media->TakeText(),
       box = MediaBox(picture ? Image : Video)]() mutable { return prepare(files, std::move(bytes), box); });
  co_await UntilDone(job);
  Prepared prepared = std::move(*job.Take());
  if (!prepared.error.empty()) {
    stop("the downloaded " + kind_ + " is unusable (" + prepared.error + "); the earlier file is kept");
    co_return;
  }
  const bool ready = picture ? ShowPicture(std::move(*prepared.picture))
                             : ShowVideo((files.Path() / kVideoFile).string(), std::move(prepared.video));
  if (!ready) {
    stop("the " + kind_ + " cannot be shown");
    co_return;
  }
  // Comes after the view has its texture and size, so the panel never appears without its media.
  if (custom_ad) custom_ad->SetActive(true);
  WireButtons(entry);
  state_ = State::Shown;
}

bool CustomAds::ShowPicture(DecodedImage decoded) {
  // The member named Image hides the class of the same name here, hence the ss:: qualifier.
  ss::Image* view = Image ? Image->GetComponent<ss::Image>() : nullptr;
  if (!view) return false;
  // Made at a placeholder size; the picture's own size replaces it.
  auto texture = std::make_shared<Texture>(140, 190);
  // Only the pixel buffer is moved out; width and height stay valid for FitAspect below.
  texture->SetPixels(decoded.width, decoded.height, std::move(decoded.rgba));
  view->SetTexture(texture);
  FitAspect(*Image, decoded.width, decoded.height);
  Image->SetActive(true);
  if (Video) Video->SetActive(false);
  return true;
}

bool CustomAds::ShowVideo(const std::string& path, std::unique_ptr<VideoDecoder> decoder) {
  Log::Info("File Saved!");
  ss::Image* view = Video ? Video->GetComponent<ss::Image>() : nullptr;
  if (!view || !video_player) return false;
  // Read before the decoder is handed to the player, because the pointer is empty after the move.
  const int width = decoder->width(), height = decoder->height();
  video_player->SetSource(path, std::move(decoder));
  view->SetTexture(video_player->texture());
  FitAspect(*Video, width, height);
  Video->SetActive(true);
  // The two views share the panel, so showing one switches the other off, as ShowPicture does in
  // reverse.
  if (Image) Image->SetActive(false);
  return true;
}

void CustomAds::WireButtons(std::shared_ptr<const nlohmann::json> entry) {
  for (const Ref<GameObject>& holder : {custom_ad, download_butn}) {
    Button* button = holder ? holder->GetComponent<Button>() : nullptr;
    if (!button) continue;
    // Clears earlier listeners first, so a repeated wiring does not make one tap open several
    // links.
    button->RemoveAllListeners();
    button->AddListener([entry] { OpenStoreLink(*entry); });
  }
}

}  // namespace ss
