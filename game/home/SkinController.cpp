/*
 * Runs the skin shop on parallel lists in which the index is the skin number. Start fills the
 * lists and names each complete item with its number; a tap is later resolved by parsing that name
 * back, and then leads to a purchase, a choice or a refusal. Saved state holds ownership, balance
 * and the skin in use, while current_player mirrors the last of these for painting. Changes of
 * choice go through Choose, which saves before it repaints.
 */
#include "game/home/SkinController.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanelChildren.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {
namespace {

using Children = HomePanelChildren;

constexpr Vec4 kOwnedTint{1.f, 1.f, 1.f, 1.f};
constexpr Vec4 kLockedTint{0.5f, 0.5f, 0.5f, 1.f};

// Accepts a name only when the whole of it is a number of zero or more: "12" gives 12, while
// "12a", "-1" and an empty name give nothing.
std::optional<int> ParseSkinNumber(const std::string& text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}

void SetActive(const Ref<GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void SetText(const Ref<GameObject>& o, const std::string& text) {
  if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->SetText(text);
}

void RefreshHomeCoins() {
  if (HomeController::Instance) HomeController::Instance->Set_Coin_Text();
}

}  // namespace

void SkinController::ClickSound() { SoundManager::Play_Click(); }

// An empty entry marks an item that Start left out. Start fills an entry only when a price and a
// picture exist for it, so a true result also covers indexing Player_Price, as long as that list
// is not shortened later.
bool SkinController::Usable(size_t i) const { return i < player_child_image.size() && player_child_image[i]; }

void SkinController::Start() {
  // Ownership of skin 0 is recorded before anything is painted, so the final Check_Player_Lock
  // already shows it as owned.
  Global_Variable::OwnSkin(0);
  current_player = Global_Variable::SkinInUse();
  ShowPreview();
  RefreshHomeCoins();
  for (size_t i = 0; i < All_Player.size(); ++i) {
    GameObject* item = All_Player[i].get();
    const bool complete = item && item->childCount() >= Children::kItemChildren && i < Player_Price.size() &&
                          i < All_Player_Sprites.size();
    if (!complete) {
      // Lists stay aligned with the skin numbers; the broken item is left out of the shop.
      Log::Warn("SkinController: item " + std::to_string(i) +
                " needs four children, a price and a picture; it is left out of the shop");
      // All four lists get an empty entry. With items 0, 1 and 2 and item 1 broken, item 2 still
      // lands at index 2; skipping the entry would shift it to 1 and mix up prices and pictures.
      for (auto* list : {&player_child_image, &coin_child_text, &usetext_child_text, &useimage_child_image})
        list->emplace_back();
      continue;
    }
    // The name is the item's key, not decoration: Selcet_Player reads the skin number back from
    // it, so renaming an item breaks its tap.
    item->SetName(std::to_string(i));
    player_child_image.emplace_back(item->child(Children::kItemPicture));
    coin_child_text.emplace_back(item->child(Children::kItemPrice));
    usetext_child_text.emplace_back(item->child(Children::kItemUseLabel));
    useimage_child_image.emplace_back(item->child(Children::kItemInUseMark));
    if (Image* picture = player_child_image[i]->GetComponent<Image>())
      picture->SetSprite(All_Player_Sprites[i]);
    SetText(coin_child_text[i], std::to_string(Player_Price[i]));
  }
  // Runs after the loop because it reads all four lists at the same index.
  Check_Player_Lock();
}

void SkinController::ShowPreview() {
  if (!Player_Image) return;
  // A saved number may lie outside the picture list, for instance 7 with five pictures; the bounds
  // test keeps it from being used as an index.
  const bool known = current_player >= 0 && current_player < static_cast<int>(All_Player_Sprites.size());
  Player_Image->SetSprite(known ? All_Player_Sprites[current_player] : std::string());
}

void SkinController::Check_Player_Lock() {
  for (size_t i = 0; i < player_child_image.size(); ++i) {
    if (!Usable(i)) continue;
    const bool owned = Global_Variable::SkinOwned(static_cast<int>(i));
    if (Image* picture = player_child_image[i]->GetComponent<Image>())
      picture->SetColor(owned ? kOwnedTint : kLockedTint);
    SetActive(coin_child_text[i], !owned);
    SetActive(usetext_child_text[i], owned);
    // The mark also requires ownership, so a saved choice that is not owned is painted as locked,
    // with its price.
    const bool inUse = owned && static_cast<int>(i) == current_player;
    SetActive(useimage_child_image[i], inUse);
    if (owned) SetText(usetext_child_text[i], inUse ? "Using" : "Use");
  }
}

void SkinController::Choose(int n) {
  Global_Variable::SkinInUse(n);
  // Read back after saving, so the repaint follows what the saved state reports.
  current_player = Global_Variable::SkinInUse();
  Check_Player_Lock();
}

void SkinController::Selcet_Player() {
  ClickSound();
  const EventSystem* events = EventSystem::Current();
  const GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  const std::optional<int> parsed = selected ? ParseSkinNumber(selected->name()) : std::nullopt;
  // The order of the tests matters: the number is dereferenced only once it has parsed, and since
  // parsing refuses negatives, the cast to size_t cannot wrap.
  if (!parsed || !Usable(static_cast<size_t>(*parsed))) {
    Log::Warn("SkinController: the tapped control (" + (selected ? "\"" + selected->name() + "\"" : "none") +
              ") is not a skin of the shop; the tap is ignored");
    return;
  }
  const int n = *parsed;
  if (!Global_Variable::SkinOwned(n)) {
    const int price = Player_Price[n];
    // A balance equal to the price is enough: 100 coins buy a skin priced 100 and leave 0, while a
    // price of 101 is refused and changes nothing.
    if (Global_Variable::Total_Coins() < price) {
      Log::Info("No Enough Money to Buy Ball No == " + std::to_string(n));
    } else {
      Global_Variable::Total_Coins(Global_Variable::Total_Coins() - price);
      RefreshHomeCoins();
      // Ownership must be recorded before Choose, whose repaint reads it; the other way round the
      // new skin would still look locked.
      Global_Variable::OwnSkin(n);
      Choose(n);
    }
  } else if (n != current_player) {
    Choose(n);
  }
  // Reached after a refusal as well, where current_player is unchanged and the preview stays on
  // the skin in use.
  ShowPreview();
}

void SkinController::WatchVideo(Ref<GameObject> coins_animation) {
  Coins_Animation = std::move(coins_animation);
  ClickSound();
  GetCoin_After_WatchVideo();
}

void SkinController::GetCoin_After_WatchVideo() {
  if (Coins_Animation) {
    // Switched off first, so that a burst still active from an earlier press goes through
    // activation again.
    Coins_Animation->SetActive(false);
    Coins_Animation->SetActive(true);
  }
  // The coins do not depend on the burst or the sound: both may be absent and the balance still
  // grows.
  Global_Variable::AddCoins(kFreeCoins);
  if (SoundManager::Instance) SoundManager::Instance->Play_Sound(2, SoundManager::Instance->Coins);
}

void SkinController::Close_SkinPanel() {
  ClickSound();
  if (HomeController* home = HomeController::Instance.get()) home->Close_Panel(*this, home->SkinPanel);
}

}  // namespace ss
