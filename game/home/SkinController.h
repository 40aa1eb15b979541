#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace ss {

/// The skin shop: one item per skin (a button whose children are the picture, the price label, the use
/// label and the in-use mark, at HomePanelChildren's indices), a large preview of the skin in use, and a
/// free-coins button.
/// Skin n is owned when "Player_n" is 1; "Player" is the skin in use, which the next level builds.
class SkinController : public Component {
 public:
  /// Coins one press of the free-coins button adds.
  static constexpr int kFreeCoins = 50;
  /// The free-coins button's label, "FREE +50".
  static std::string FreeCoinsLabel() { return "FREE +" + std::to_string(kFreeCoins); }

  Ref<Image> Player_Image;                            // large preview of the skin in use
  std::vector<Ref<GameObject>> All_Player;            // the items, in skin order
  std::vector<std::string> All_Player_Sprites;        // picture of skin n (an image name) at n
  std::vector<int32_t> Player_Price;                  // price in coins of skin n at n
  std::vector<Ref<GameObject>> player_child_image;    // filled at start: child 0 of each item
  std::vector<Ref<GameObject>> coin_child_text;       // child 1: the price label
  std::vector<Ref<GameObject>> usetext_child_text;    // child 2: "Use" or "Using"
  std::vector<Ref<GameObject>> useimage_child_image;  // child 3: the in-use mark
  int32_t current_player = 0;                         // the skin in use
  Ref<GameObject> Coins_Animation;                    // the burst last passed to WatchVideo

  /// An item was tapped: buys the skin when the balance suffices, and makes an owned skin the one in
  /// use. The item is the control the event system reports as selected.
  void Selcet_Player();
  /// The free-coins button: replays `coins_animation` and adds 50 coins, saved at once.
  void WatchVideo(Ref<GameObject> coins_animation);
  /// Click, then the shop fades out.
  void Close_SkinPanel();

  /// Owns skin 0, reads the skin in use, names and fills the items, and shows their states.
  void Start() override;

 private:
  void Check_Player_Lock();
  void GetCoin_After_WatchVideo();
  void ShowPreview();
  bool Usable(size_t i) const;
  void Choose(int n);
  void ClickSound();
};

}  // namespace ss
