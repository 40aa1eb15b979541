#pragma once
#include <memory>

#include "engine/runtime/EngineOptions.h"

namespace ss {

class FramePresenter;

/// Opens the window or offscreen surface for `options` with its renderer and audio back end; null
/// with a log line when no GL context can be had.
std::unique_ptr<FramePresenter> CreatePresenter(const EngineOptions& options);

}  // namespace ss
