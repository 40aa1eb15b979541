/*
 * Offers a timed coin bonus: the start check compares the saved local time with the clock and may
 * show the panel, while a claim saves a new time, pays, schedules a reminder and hides the panel
 * through a timed sequence. The saved time carries the interval across launches.
 */
#include "game/shell/DailyReward.h"

#include "engine/core/Log.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/Global_Variable.h"
#include "game/shell/ReminderStyle.h"
#include "game/shell/SoundManager.h"

namespace ss {

void DailyReward::Start() { Check_For_Reward(); }

void DailyReward::Check_For_Reward() {
  if (Prefs::HasKey(kLastTimeKey)) {
    const std::string saved = Prefs::GetString(kLastTimeKey);
    if (const auto last = WallClock::ParseLocal(saved)) {
      LastTime = *last;
      // A clock set back gives a negative time here: no bonus until the interval has really passed.
      const int64_t elapsed = WallClock::Now() - LastTime;
      // The comparison is strict: with 86400 s set, 86400 elapsed seconds offer nothing and 86401
      // do. The saved time stays untouched, so an unclaimed bonus is offered again at the next
      // start.
      if (rewardSeconds < static_cast<double>(elapsed)) Get_Reward();
      return;
    }
    Log::Warn("saved \"LastTime\" is " + Log::Quote(saved) +
              ", not a local time \"YYYY-MM-DD HH:MM:SS\"; treating this as the first run");
  }
  // Without a usable saved time the bonus is offered at once, and the interval starts now, claimed
  // or not.
  Get_Reward();
  StoreLastTime();
}

void DailyReward::Get_Reward() {
  Log::Info("Get Reward.....................");
  if (RewardPanel) RewardPanel->SetActive(true);
}

void DailyReward::Claim_Reward(GameObject* coins) {
  // The panel stays up about 3.3 s after a claim; without this a second press would pay again.
  if (_Claimed) return;
  _Claimed = true;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->Play_Sound(1, sound->Btn_Click);
  StoreLastTime();
  Global_Variable::AddCoins(RewardCoin);
  if (coins) coins->SetActive(true);
  StartSequence("Claim_Reward_1", Claim_Reward_1());
  NotificationScheduler::Main().Schedule(
      {rewardSeconds, kReminderTitle, kReminderMessage, reminder::kTint, reminder::kSmallIcon});
}

void DailyReward::StoreLastTime() {
  LastTime = WallClock::Now();
  Prefs::SetString(kLastTimeKey, WallClock::FormatLocal(LastTime));
}

Sequence DailyReward::Claim_Reward_1() {
  co_await WaitForSeconds{0.3};
  if (SoundManager* sound = SoundManager::Instance.get()) sound->Play_Sound(2, sound->Coins);
  co_await WaitForSeconds{3.0};
  if (RewardPanel) RewardPanel->SetActive(false);
}

}  // namespace ss
