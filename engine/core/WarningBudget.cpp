/*
 * Caps repeated warnings: Warn logs until the limit is used up, then only counts, and Flush or
 * destruction logs that count as one line.
 */
#include "engine/core/WarningBudget.h"

#include "engine/core/Log.h"

namespace ss {

WarningBudget::WarningBudget(std::string about, std::string kind, int limit)
    : about_(std::move(about)), kind_(std::move(kind)), limit_(limit) {}

WarningBudget::~WarningBudget() { Flush(); }

void WarningBudget::Warn(const std::string& text) {
  if (total_++ < limit_) {
    Log::Warn(about_ + ": " + text);
  } else {
    ++heldBack_;
  }
}

void WarningBudget::Flush() {
  if (heldBack_ == 0) return;
  Log::Warn(about_ + ": \u2026 and " + std::to_string(heldBack_) + " more " + kind_);
  // total_ is not reset, so once the limit is used up, later warnings are still held back.
  heldBack_ = 0;
}

}  // namespace ss
