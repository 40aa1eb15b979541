/*
 * Supplies the current time in epoch seconds, from a replaceable source or the system clock, and
 * converts moments to and from local-time text. FormatLocal and ParseLocal share one fixed layout,
 * and both depend on the time zone of the process.
 */
#include "engine/platform/WallClock.h"

#include <cstdio>
#include <ctime>

namespace ss {
namespace {

WallClock::Source& CurrentSource() {
  static WallClock::Source source;
  return source;
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// Expects digits only, which ParseLocal has checked; its fields have at most four, so the int
// cannot overflow. "07" gives 7.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

int64_t WallClock::Now() {
  const Source& source = CurrentSource();
  return source ? source() : static_cast<int64_t>(std::time(nullptr));
}

void WallClock::SetSource(Source source) { CurrentSource() = std::move(source); }

std::string WallClock::FormatLocal(int64_t moment) {
  const std::time_t t = static_cast<std::time_t>(moment);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // tm counts years from 1900 and months from 0, so March 2025 is held as 125 and 2 and printed as
  // "2025-03".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::optional<int64_t> WallClock::ParseLocal(std::string_view text) {
  // Fixed columns: "YYYY-MM-DD HH:MM:SS".
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const std::string_view fields[] = {text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
                                     text.substr(11, 2), text.substr(14, 2), text.substr(17, 2)};
  for (std::string_view f : fields)
    if (!AllDigits(f)) return std::nullopt;
  std::tm local{};
  local.tm_year = Number(fields[0]) - 1900;
  local.tm_mon = Number(fields[1]) - 1;
  local.tm_mday = Number(fields[2]);
  local.tm_hour = Number(fields[3]);
  local.tm_min = Number(fields[4]);
  local.tm_sec = Number(fields[5]);
  // A negative value lets mktime work out whether daylight saving applies on that date.
  local.tm_isdst = -1;
  // mktime normalises its argument in place, so the fields are copied first for the comparison
  // below.
  const std::tm asWritten = local;
  const std::time_t t = std::mktime(&local);
  // -1 is how mktime reports failure, so the last second before the epoch is refused along with
  // real failures.
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // mktime rolls "02-30" over into March; a date that does not come back as written is not one.
  if (local.tm_year != asWritten.tm_year || local.tm_mon != asWritten.tm_mon ||
      local.tm_mday != asWritten.tm_mday || local.tm_min != asWritten.tm_min ||
      local.tm_sec != asWritten.tm_sec)
    return std::nullopt;
  // The hour is not compared, so a time skipped by a spring clock change is accepted even if it
  // comes back with another hour. An hour of 24 normally moves the day and is refused by that.
  return static_cast<int64_t>(t);
}

}  // namespace ss
