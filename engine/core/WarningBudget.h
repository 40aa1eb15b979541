#pragma once
// Bad content can repeat one fault thousands of times; the log keeps the first few and a count.
#include <string>

namespace ss {

/// Warnings of one kind about one thing (a layout, a file): the first `limit` go to the log as they come,
/// the rest are counted, and Flush (or destruction) writes a single "… and N more" line for them. Lines
/// read "<about>: <text>". One owner; not thread-safe.
class WarningBudget {
 public:
  /// Warnings about `about` (e.g. "layout of level 31"), counted beyond `limit` as `kind` (e.g. "skipped
  /// lines").
  WarningBudget(std::string about, std::string kind, int limit = 20);
  /// Flushes.
  ~WarningBudget();
  WarningBudget(const WarningBudget&) = delete;
  WarningBudget& operator=(const WarningBudget&) = delete;

  /// Logs "<about>: <text>" as a warning while under the limit; counts it otherwise.
  void Warn(const std::string& text);
  /// Writes "<about>: … and N more <kind>" when warnings were held back, and starts counting afresh.
  void Flush();
  /// Warnings given so far, written or held back, since construction.
  int total() const { return total_; }

 private:
  std::string about_;
  std::string kind_;
  int limit_;
  int total_ = 0;
  int heldBack_ = 0;
};

}  // namespace ss
