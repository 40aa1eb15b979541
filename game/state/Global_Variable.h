#pragma once
#include <string>

namespace ss {

/// The three switches of the settings panel, each saved under its own key.
enum class Setting { Music, Sound, Vibration };

/// The saved state's keys and their reading rules, each written once: the coin balance, the level to
/// play, the skins, the settings and the composed keys.
class Global_Variable {
 public:
  Global_Variable() = delete;
  /// Levels 1 .. totalTutorialLevel are tutorial levels.
  static constexpr int totalTutorialLevel = 2;
  /// The balance under "Total_Coins" (default 0).
  static int Total_Coins();
  /// Stores the balance under "Total_Coins".
  static void Total_Coins(int coins);
  /// Adds `coins` (may be negative) to the balance, saturating at the int limits instead of wrapping.
  static void AddCoins(int coins);

  /// The level to play next: "CurrentLevel" (default 1); a saved value below 1 reads as 1, with a
  /// warning the first time it is met.
  static int CurrentLevel();
  /// Stores `level` under "CurrentLevel".
  static void CurrentLevel(int level);
  /// A level was won: stores the level after CurrentLevel(), saturating at the largest int.
  static void AdvanceLevel();

  /// Whether the player has rated the game: "RateDone" (default 0) is not 0.
  static bool RateDone();
  /// Stores 1 under "RateDone": the rate offer is not made again.
  static void SetRateDone();

  /// The skin in use: "Player" (default 0).
  static int SkinInUse();
  /// Stores `skin` under "Player".
  static void SkinInUse(int skin);
  /// Whether skin `i` is owned: "Player_" followed by i holds 1.
  static bool SkinOwned(int i);
  /// Marks skin `i` as owned.
  static void OwnSkin(int i);

  /// Whether `setting` is on: its key holds 1 (default 1); any other value is off.
  static bool SettingOn(Setting setting);
  /// Saves `setting` as on (1) or off (0).
  static void SettingOn(Setting setting, bool on);
  /// The key of `setting`: "Music", "Sound" or "Vibration".
  static const char* SettingKey(Setting setting);

  /// "Aiplayer_Transform_" followed by i: the saved placement of guard i (from 1).
  static std::string AiplayerTransformKey(int i);
  /// "Level_" followed by n: the stored layout text of level n.
  static std::string LevelKey(int n);
  /// "notification_" followed by i: the identifier of reminder i (0 .. 9).
  static std::string NotificationKey(int i);
};

}  // namespace ss
