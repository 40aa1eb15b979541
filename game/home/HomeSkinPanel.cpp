/*
 * Builds the skin shop and the pictures it shows. Each skin becomes one item in a grid of three
 * columns, and a separate figure far off the stage is drawn by its own camera into a texture;
 * SkinPictureName gives both sides the same name. The SkinController on the panel receives the
 * items, picture names and prices as parallel lists in the order of Skins(). The coin burst is
 * created late, so the button that plays it gets its listener last.
 */
#include <cassert>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanelChildren.h"
#include "game/home/HomePanels.h"
#include "game/home/SkinController.h"
#include "game/player/CoinBurst.h"
#include "game/player/Figure.h"
#include "game/player/Skins.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

using kit::AddImage;
using kit::AddText;
using kit::Call;
using kit::UiFill;
using kit::UiObject;
namespace colors = kit::colors;

constexpr int kColumns = 3;
constexpr Vec2 kItemSize{270, 330};
constexpr Vec2 kItemGap{300, 360};
constexpr Vec4 kItemColor{0.16f, 0.18f, 0.25f, 1.f};
// Where the skins pose for their pictures: out of the home camera's sight, one booth each.
constexpr Vec3 kStudio{1000.f, 0.f, 0.f};
constexpr float kBoothSpacing = 20.f;

// One shop item, its children at HomePanelChildren's indices.
GameObject& Item(GameObject& grid, int n, SkinController& c) {
  using Children = HomePanelChildren;
  // Items fill row by row. Skin 4 gets column 1 and row 1, so its offset is (0, -360); column 0
  // would put it at x = -300.
  const int column = n % kColumns, row = n / kColumns;
  const Vec2 at{(column - 1) * kItemGap.x, -row * kItemGap.y};
  // Half the item's height is taken off because the position is that of its centre: the first
  // row's centre lies 165 below the grid's top, which puts its upper edge on that top.
  GameObject& item = kit::MakeButton(grid, "Item", "", {0.5f, 1}, at + Vec2{0, -kItemSize.y / 2}, kItemSize,
                                     kItemColor, Call(c, &SkinController::Selcet_Player));
  GameObject& picture =
      kit::At(Children::kItemPicture, UiObject(item, "Picture", {0.5f, 1}, {0.5f, 1}, {0, -120}, {220, 220}));
  AddImage(picture, {1, 1, 1, 1}).SetRaycastTarget(false);
  // The coin picture is a child of the price, so hiding the price hides the coin with it.
  GameObject& price =
      kit::At(Children::kItemPrice, UiObject(item, "Price", {0.5f, 0}, {0.5f, 0}, {20, 50}, {200, 70}));
  AddText(price, "0", 50, colors::kAccent, true);
  AddImage(UiObject(price, "Coin", {0, 0.5f}, {0, 0.5f}, {-20, 0}, {50, 50}), colors::kAccent, "coin")
      .SetRaycastTarget(false);
  AddText(kit::At(Children::kItemUseLabel, UiObject(item, "Use", {0.5f, 0}, {0.5f, 0}, {0, 50}, {240, 70})),
          "Use", 48, colors::kText, true);
  GameObject& mark =
      kit::At(Children::kItemInUseMark, UiObject(item, "InUse", {1, 1}, {1, 1}, {-30, -30}, {70, 70}));
  AddImage(mark, {0.25f, 0.75f, 0.4f, 1.f}, "circle").SetRaycastTarget(false);
  AddText(UiFill(mark, "Check"), "\u2714", 44, colors::kText, true);
  return item;
}

void BuildItems(GameObject& card, SkinController& c) {
  // Room for two rows: 360 + 330 = 690 of the 720 height, and 2 * 300 + 270 = 870 of the 900
  // width. A seventh skin would start a third row below this area.
  GameObject& grid = UiObject(card, "Items", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {900, 720});
  for (size_t n = 0; n < Skins().size(); ++n) {
    c.All_Player.emplace_back(Item(grid, static_cast<int>(n), c));
    c.All_Player_Sprites.push_back(SkinPictureName(static_cast<int>(n)));
    c.Player_Price.push_back(Skins()[n].price);
  }
  // Each pass adds one entry to each list, so the sizes are equal. An edit that skips a push trips
  // this in builds with asserts on.
  assert(c.Player_Price.size() >= c.All_Player.size() && c.All_Player_Sprites.size() >= c.All_Player.size());
}

// Each skin stands alone far off the home stage, seen by a camera that draws its picture.
void BuildSkinPictures(Scene& scene) {
  GameObject& studio = scene.CreateObject("SkinPictures");
  studio.transform().SetPosition(kStudio);
  for (size_t n = 0; n < Skins().size(); ++n) {
    GameObject& booth = scene.CreateObject("Booth" + std::to_string(n), &studio);
    // The booths stand at x = 1000, 1020, 1040 and so on. At the figure's distance of 3.6, half of
    // the 36 degree view spans about 1.17 units, so a neighbour 20 units away stays out of the
    // picture.
    booth.transform().SetLocalPosition({kBoothSpacing * static_cast<float>(n), 0.f, 0.f});
    GameObject& figure = scene.CreateObject("Figure", &booth);
    figure.transform().SetLocalRotation(Euler(0.f, 200.f, 0.f));
    BuildFigure(figure, Skins()[n].look);
    GameObject& eye = scene.CreateObject("Camera", &booth);
    eye.transform().SetLocalPosition({0.f, 1.05f, -3.6f});
    eye.transform().SetLocalRotation(Euler(0.f, 0.f, 0.f));
    Camera& cam = eye.AddComponent<Camera>();
    cam.fieldOfView = 36.f;
    cam.farClip = kBoothSpacing;
    // Zero alpha leaves the picture's background transparent.
    cam.clearColor = {0.f, 0.f, 0.f, 0.f};
    // Must be the name stored in All_Player_Sprites for the same n, such as "skin_2" for the third
    // skin.
    cam.targetTexture = SkinPictureName(static_cast<int>(n));
  }
}

}  // namespace

std::string SkinPictureName(int n) { return "skin_" + std::to_string(n); }

GameObject& BuildSkinPanel(GameObject& canvas, HomeController& home) {
  GameObject& panel = UiFill(canvas, "SkinPanel");
  panel.SetReported(true);
  panel.AddComponent<CanvasGroup>();
  AddImage(UiFill(panel, "Shade"), {0.f, 0.f, 0.f, 0.65f});
  GameObject& card = UiObject(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 1640});
  AddImage(card, kit::colors::kCard, "rounded");
  // Sits on the panel object itself, where the back key looks for it with GetComponent.
  SkinController& c = panel.AddComponent<SkinController>();
  // The title on the left leaves the counter room for ten digits between it and the close button.
  AddText(UiObject(card, "Title", {0, 1}, {0, 1}, {230, -95}, {360, 120}), "SKINS", 84, colors::kAccent, true)
      .SetAlignment(TextAlign::Left);
  // Measured from the card's right edge, the counter spans -575 to -175 and the close button -135
  // to -25. The title ends at 410 from the left and the counter begins at 425, so widening either
  // makes them overlap.
  CoinCounter coins = MakeCoinCounter(card, "Coins", {1, 1}, {-375, -95}, {400, 100});
  home.Coin_Text.emplace_back(coins.label);
  kit::MakeButton(card, "Close_SkinPanel", "X", {1, 1}, {-80, -95}, {110, 110}, colors::kDanger,
                  Call(c, &SkinController::Close_SkinPanel));
  GameObject& stage = UiObject(card, "Preview", {0.5f, 1}, {0.5f, 1}, {0, -390}, {420, 420});
  AddImage(stage, {0.22f, 0.25f, 0.34f, 1.f}, "circle").SetRaycastTarget(false);
  c.Player_Image = Ref<Image>(AddImage(UiFill(stage, "Player_Image"), {1, 1, 1, 1}));
  c.Player_Image->SetRaycastTarget(false);
  BuildItems(card, c);
  // The booths go into the scene and not under the panel, so hiding the panel does not switch
  // their cameras off.
  BuildSkinPictures(canvas.scene());
  // Made without a handler, because the burst its listener needs has to be created after it to lie
  // on top.
  GameObject& free = kit::MakeButton(card, "WatchVideo", SkinController::FreeCoinsLabel(), {0.5f, 0},
                                     {0, 120}, {600, 150}, {0.95f, 0.55f, 0.15f, 1.f}, nullptr);
  // The card's last child: the coins fly above the prices and the button.
  GameObject& burst = MakeCoinBurst(card, "Coins_Animation", {0.5f, 0}, {0, 300}, coins.icon);
  burst.SetActive(false);
  // The controller reference is tested at each press; an empty one makes the press do nothing.
  free.GetComponent<Button>()->AddSceneListener(
      [ref = Ref<SkinController>(c), burst = Ref<GameObject>(burst)] {
        if (ref) ref->WatchVideo(burst);
      });
  panel.SetActive(false);
  home.SkinPanel = Ref<GameObject>(panel);
  return panel;
}

}  // namespace ss
