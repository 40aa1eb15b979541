#pragma once

namespace ss {

class Scene;
class DailyReward;

/// Adds the daily bonus to the home screen: the "DailyReward" object and, on a canvas of its own above
/// the home interface, the hidden "RewardPanel" with its "Claim_Reward" button and coin burst.
DailyReward& BuildRewardPanel(Scene& scene);

}  // namespace ss
