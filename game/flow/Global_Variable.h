#pragma once
#include <string>

namespace ss {

/// The coin balance and the level to play, read and written only here, and the composed keys of the
/// saved state.
class Global_Variable {
 public:
  Global_Variable() = delete;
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

  /// "Aiplayer_Transform_" followed by i: the saved placement of guard i (from 1).
  static std::string AiplayerTransformKey(int i);
  /// "Level_" followed by n: the stored layout text of level n.
  static std::string LevelKey(int n);
  /// "Player_" followed by i: whether skin i is owned.
  static std::string PlayerSkinKey(int i);
  /// "notification_" followed by i: the identifier of reminder i (0 .. 9).
  static std::string NotificationKey(int i);
};

}  // namespace ss
