/*
 * Reads and writes the saved state directly through Prefs and keeps no copy, so a getter sees the
 * value stored last. Changes that depend on the old value read it, add with saturation and store
 * the result through the matching setter.
 */
#include "game/state/Global_Variable.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace ss {

namespace {

int SaturatingAdd(int a, int b) {
  // Two ints always fit in a long long sum, so the limits can be tested before narrowing: INT_MAX
  // + 1 gives INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace

int Global_Variable::Total_Coins() { return Prefs::GetInt("Total_Coins", 0); }

void Global_Variable::Total_Coins(int coins) { Prefs::SetInt("Total_Coins", coins); }

void Global_Variable::AddCoins(int coins) { Total_Coins(SaturatingAdd(Total_Coins(), coins)); }

int Global_Variable::CurrentLevel() {
  const int saved = Prefs::GetInt("CurrentLevel", 1);
  if (saved >= 1) return saved;
  // Read several times per scene: one warning per damaged value is enough.
  static int reported = 1;
  // Values of 1 or more have returned above, so the initial 1 never matches and the first damaged
  // value is reported. Only the latest is remembered: reading 0, 0, -3, 0 warns three times.
  if (saved != reported) {
    reported = saved;
    Log::Warn("the saved \"CurrentLevel\" " + std::to_string(saved) + " is below 1; level 1 is played");
  }
  return 1;
}

void Global_Variable::CurrentLevel(int level) { Prefs::SetInt("CurrentLevel", level); }

// Builds on the corrected reading, so after a saved -5 a win stores 2, not -4.
void Global_Variable::AdvanceLevel() { CurrentLevel(SaturatingAdd(CurrentLevel(), 1)); }

bool Global_Variable::RateDone() { return Prefs::GetInt("RateDone", 0) != 0; }

void Global_Variable::SetRateDone() { Prefs::SetInt("RateDone", 1); }

int Global_Variable::SkinInUse() { return Prefs::GetInt("Player", 0); }

void Global_Variable::SkinInUse(int skin) { Prefs::SetInt("Player", skin); }

namespace {
std::string SkinKey(int i) { return "Player_" + std::to_string(i); }
}  // namespace

bool Global_Variable::SkinOwned(int i) { return Prefs::GetInt(SkinKey(i), 0) == 1; }

void Global_Variable::OwnSkin(int i) { Prefs::SetInt(SkinKey(i), 1); }

const char* Global_Variable::SettingKey(Setting setting) {
  switch (setting) {
    case Setting::Music:
      return "Music";
    case Setting::Sound:
      return "Sound";
    case Setting::Vibration:
      return "Vibration";
  }
  // Reached only by a value outside the three enumerators.
  return "Music";
}

bool Global_Variable::SettingOn(Setting setting) { return Prefs::GetInt(SettingKey(setting), 1) == 1; }

void Global_Variable::SettingOn(Setting setting, bool on) { Prefs::SetInt(SettingKey(setting), on ? 1 : 0); }

std::string Global_Variable::AiplayerTransformKey(int i) { return "Aiplayer_Transform_" + std::to_string(i); }

std::string Global_Variable::LevelKey(int n) { return "Level_" + std::to_string(n); }

std::string Global_Variable::NotificationKey(int i) { return "notification_" + std::to_string(i); }

}  // namespace ss
