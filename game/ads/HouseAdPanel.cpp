#include "game/ads/HouseAdPanel.h"

#include "engine/core/Scene.h"
#include "engine/runtime/VideoPlayer.h"
#include "game/ads/CustomAds.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

// The card stands at the left edge, mid-height, beside the skin on show and clear of the menu buttons.
constexpr Vec2 kCardSize{300.f, 370.f};
constexpr float kMargin = 40.f;
constexpr Vec2 kMediaBox{250.f, 220.f};

GameObject& MediaView(GameObject& frame, const std::string& name) {
  GameObject& view = kit::UiFill(frame, name);
  kit::AddImage(view, Vec4(1.f)).SetRaycastTarget(false);
  view.SetActive(false);
  return view;
}

}  // namespace

void AddHouseAdPanel(GameObject& canvas) {
  GameObject& card =
      kit::UiObject(canvas, "custom_ad", {0, 0.5f}, {0, 0.5f}, {kMargin + kCardSize.x / 2, 0}, kCardSize);
  card.SetReported(true);
  // A thin gold rim around a face a shade lighter than the screen, so the card reads as its own thing.
  kit::AddImage(card, {kit::colors::kAccent.r, kit::colors::kAccent.g, kit::colors::kAccent.b, 0.6f},
                "rounded");
  card.AddComponent<Button>();
  kit::AddImage(kit::UiObject(card, "Face", {0, 0}, {1, 1}, {0, 0}, {-8, -8}), {0.13f, 0.14f, 0.21f, 1.f},
                "rounded");

  GameObject& tag = kit::UiObject(card, "AdTag", {0, 1}, {0, 1}, {44, -26}, {64, 34});
  kit::AddImage(tag, {0.f, 0.f, 0.f, 0.55f}, "rounded").SetRaycastTarget(false);
  kit::AddText(kit::UiFill(tag, "Label"), "AD", 22, kit::colors::kText, true);

  GameObject& frame =
      kit::UiObject(card, "Media", {0.5f, 1}, {0.5f, 1}, {0, -40 - kMediaBox.y / 2}, kMediaBox);
  GameObject& picture = MediaView(frame, "Image");
  GameObject& video = MediaView(frame, "Video");
  VideoPlayer& player = video.AddComponent<VideoPlayer>();
  player.isLooping = true;

  GameObject& download = kit::MakeButton(card, "download_butn", "DOWNLOAD", {0.5f, 0}, {0, 52}, {250, 72},
                                         kit::colors::kButton, nullptr);
  download.SetReported(true);
  card.SetActive(false);

  CustomAds& ads = canvas.scene().CreateObject("CustomAds").AddComponent<CustomAds>();
  ads.custom_ad = Ref<GameObject>(&card);
  ads.download_butn = Ref<GameObject>(&download);
  ads.Image = Ref<GameObject>(&picture);
  ads.Video = Ref<GameObject>(&video);
  ads.video_player = Ref<VideoPlayer>(&player);
}

}  // namespace ss
