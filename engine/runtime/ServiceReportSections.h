#pragma once

namespace ss {

/// Registers the report sections the engine's own services fill: "notifications" (the pending reminders)
/// and "quality" (shadows, target frame rate). Runs once when the engine starts; the sections read the
/// services at report time.
void RegisterServiceReportSections();

}  // namespace ss
