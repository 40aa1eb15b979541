#pragma once

namespace ss {

class Scene;

/// Adds the daily bonus to the home screen: the "DailyReward" object and, on a canvas of its own above
/// the home interface, the hidden "RewardPanel" with its "Claim_Reward" button and coin burst.
void BuildRewardPanel(Scene& scene);

}  // namespace ss
