/*
 * Keeps the coin balance directly in Prefs, with no cached copy here, and builds numbered keys by
 * appending the index: LevelKey(3) gives "Level_3".
 */
#include "game/flow/Global_Variable.h"

#include "engine/prefs/Prefs.h"

namespace ss {

int Global_Variable::Total_Coins() { return Prefs::GetInt("Total_Coins", 0); }

void Global_Variable::Total_Coins(int coins) { Prefs::SetInt("Total_Coins", coins); }

// Changing a prefix would strand the values saved under it.
std::string Global_Variable::AiplayerTransformKey(int i) { return "Aiplayer_Transform_" + std::to_string(i); }

std::string Global_Variable::LevelKey(int n) { return "Level_" + std::to_string(n); }

std::string Global_Variable::PlayerSkinKey(int i) { return "Player_" + std::to_string(i); }

std::string Global_Variable::NotificationKey(int i) { return "notification_" + std::to_string(i); }

}  // namespace ss
