#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ss {

/// The home screen's daily bonus: shows the reward panel once more than `rewardSeconds` have passed
/// since the last claim; a claim adds `RewardCoin` coins, plays the coin burst and schedules a reminder
/// for when the next bonus is ready.
class DailyReward : public Component {
 public:
  /// The reward panel with its claim button (set by the scene).
  Ref<GameObject> RewardPanel;
  /// Coins granted per claim (set by the scene).
  int RewardCoin = 0;
  /// Local time of the last claim (or of the first start), seconds since the epoch.
  int64_t LastTime = 0;
  /// Seconds that must pass between claims (set by the scene).
  float rewardSeconds = 86400.f;
  /// True after the first claim of this home-scene visit; blocks further claims.
  bool _Claimed = false;

  /// The saved key of the last claim, local time "YYYY-MM-DD HH:MM:SS".
  static constexpr const char* kLastTimeKey = "LastTime";
  /// Time the closing fade may take, within the 3.3 s from the claim to the hidden panel.
  static constexpr double kFadeOutSeconds = 0.25;
  /// Title and text of the reminder that the next bonus is ready.
  static constexpr const char* kReminderTitle = "Bonus";
  static constexpr const char* kReminderMessage = "Your Bonus is Ready, Tap here and Collet !!";

  void Start() override;
  /// The claim button's handler: once per visit, pays the bonus and shows `coins` (the coin burst).
  void Claim_Reward(GameObject* coins);

 private:
  void Check_For_Reward();
  void Get_Reward();
  void Pay();
  void StoreLastTime();
  Sequence Claim_Reward_1();
};

}  // namespace ss
