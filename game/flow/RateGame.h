#pragma once
#include "engine/core/Sequence.h"

namespace ss {

/// The rate flow of every rate button: probes the connection (GET of the configured probe address),
/// saves "RateDone" := 1 when the probe answered, and in either case opens the app's store page
/// through the safe opener. Started by its caller on one of its own components.
Sequence CheckInternet_For_RateGame();

}  // namespace ss
