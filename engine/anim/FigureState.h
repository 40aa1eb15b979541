#pragma once

namespace ss {

/// What an articulated figure is doing; each state has its own procedural motion.
enum class FigureState { Idle, Walk, Run, Shoot, Die };

/// Lower-case name of a state ("idle", "walk", "run", "shoot", "die"), for messages.
const char* FigureStateName(FigureState state);

}  // namespace ss
