#include "game/home/DailyReward.h"

#include "engine/core/Log.h"
#include "engine/platform/NotificationPermission.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/PanelFade.h"
#include "game/shell/ReminderStyle.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {

void DailyReward::Start() { Check_For_Reward(); }

void DailyReward::Check_For_Reward() {
  if (Prefs::HasKey(kLastTimeKey)) {
    const std::string saved = Prefs::GetString(kLastTimeKey);
    if (const auto last = WallClock::ParseLocal(saved)) {
      LastTime = *last;
      // A clock set back a little gives a negative time here: no bonus until the interval has really
      // passed. A claim made while the clock ran far ahead must not lock the bonus away for years.
      const int64_t elapsed = WallClock::Now() - LastTime;
      if (static_cast<double>(-elapsed) > rewardSeconds) {
        Log::Warn("saved \"LastTime\" " + saved + " lies more than one bonus interval in the future; " +
                  "counting the interval from now");
        StoreLastTime();
      } else if (rewardSeconds < static_cast<double>(elapsed)) {
        Get_Reward();
      }
      return;
    }
    Log::Warn("saved \"LastTime\" is " + Log::Quote(saved) +
              ", not a local time \"YYYY-MM-DD HH:MM:SS\"; treating this as the first run");
  }
  Get_Reward();
  StoreLastTime();
}

void DailyReward::Get_Reward() {
  Log::Info("Get Reward.....................");
  if (RewardPanel) RewardPanel->SetActive(true);
}

void DailyReward::Claim_Reward(GameObject* coins) {
  if (_Claimed) return;
  _Claimed = true;
  SoundManager::Play_Click();
  // The claim schedules the next day's reminder: the moment the player sees why leave is wanted.
  NotificationPermission::Ask();
  Pay();
  if (coins) coins->SetActive(true);
  StartSequence("Claim_Reward_1", Claim_Reward_1());
}

// Saved together: a kill between the time and the coins would lose the bonus for a day, and one between
// the coins and the reminder would leave no word of the next.
void DailyReward::Pay() {
  const auto together = Prefs::BeginTransaction();
  StoreLastTime();
  Global_Variable::AddCoins(RewardCoin);
  NotificationScheduler::Main().Schedule(
      {rewardSeconds, kReminderTitle, kReminderMessage, reminder::kTint, reminder::kSmallIcon});
}

void DailyReward::StoreLastTime() {
  LastTime = WallClock::Now();
  Prefs::SetString(kLastTimeKey, WallClock::FormatLocal(LastTime));
}

// The panel fades out as the other panels do, and is hidden 3.3 s after the claim at the latest.
Sequence DailyReward::Claim_Reward_1() {
  co_await WaitForSeconds{0.3};
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->Play_Sound(SoundManager::ShotSlot, sound->Coins);
  co_await WaitForSeconds{3.0 - kFadeOutSeconds};
  StartSequence("Fad_Out", FadePanelOut(RewardPanel));
}

}  // namespace ss
