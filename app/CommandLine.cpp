/*
 * Turns the argument list into a CommandLine value or a one-line reason for refusing it, and holds
 * the help text. Parse walks the arguments once from left to right; an option that takes a value
 * also consumes the argument after it. The first bad option ends the walk and drops what was
 * gathered. Nothing is applied here: RunApp later acts on the result.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace ss {
namespace {

// The whole text must be the number: "12" gives 12, while "12x" stops at the x and gives nothing,
// as do an empty text and a value too large for T.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const char* CommandLine::Usage() {
  // Written by hand, so it has to change along with the options in Parse; the 500 repeats
  // kDefaultHeadlessFrames in App.cpp.
  return "usage: shadowstep [--headless | --offscreen] [--data-dir DIR] [--scene NAME] [--level N]\n"
         "                  [--pref KEY=VALUE]... [--seed S] [--frames N] [--autoplay]\n"
         "                  [--screenshot FILE] [--report FILE] [--replay FILE] [--record FILE]\n"
         "                  [--help]\n"
         "\n"
         "  --headless          no window and no sound; exact fixed frame steps\n"
         "  --offscreen         real drawing without a display, exact fixed frame steps\n"
         "  --data-dir DIR      where the saves and the log live\n"
         "  --scene NAME        start in this scene (HomeScene, PlayScene)\n"
         "  --level N           store N as the level to play before the first scene\n"
         "  --pref KEY=VALUE    store a saved value (a whole number when VALUE is one); repeatable\n"
         "  --seed S            seed the random generator, so that a run repeats exactly\n"
         "  --frames N          stop after N frames (headless and offscreen runs: 500)\n"
         "  --autoplay          the bot plays by tapping the screen\n"
         "  --screenshot FILE   write the last frame as PNG\n"
         "  --report FILE       write a JSON report of the run at its end\n"
         "  --replay FILE       feed the pointer events of FILE (FRAME down|move|up X Y per line)\n"
         "  --record FILE       write this session's pointer events to FILE, for --replay\n"
         "  --help              show this text (also -h)\n"
         "\n"
         "In the window: F11 toggles fullscreen, Esc pauses a level.\n";
}

std::variant<CommandLine, std::string> CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.engine.mode = RunMode::Windowed;
  bool modeSet = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own step then passes it. It takes whatever comes next,
    // dashes or not.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto missing = [&](const std::string& what) { return a + " needs " + what; };
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help still yields an error.
      cl.help = true;
    } else if (a == "--headless" || a == "--offscreen") {
      // Either option sets the flag, so a repeat of the same one is refused too.
      if (modeSet) return std::string("--headless and --offscreen exclude each other");
      modeSet = true;
      cl.engine.mode = a == "--headless" ? RunMode::Headless : RunMode::Offscreen;
      cl.engine.waitForNetwork = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return missing("a folder");
      cl.engine.dataDir = *v;
    } else if (a == "--scene") {
      auto v = value();
      if (!v || v->empty()) return missing("a scene name");
      cl.scene = *v;
    } else if (a == "--level") {
      auto v = value();
      // A missing value and an unreadable one both leave n empty, so one test covers both.
      auto n = v ? ParseNumber<int>(*v) : std::nullopt;
      if (!n || *n < 1) return missing("a level number of at least 1");
      cl.level = *n;
    } else if (a == "--pref") {
      auto v = value();
      // The first equals sign splits: "a=b=c" gives key "a" and text "b=c", and "a=" stores an
      // empty text.
      const size_t eq = v ? v->find('=') : std::string::npos;
      if (!v || eq == std::string::npos || eq == 0) return missing("KEY=VALUE");
      const std::string key = v->substr(0, eq), text = v->substr(eq + 1);
      // The text picks the stored type: "7" becomes an int, "7.5" stays a string.
      if (auto n = ParseNumber<int>(text))
        cl.prefs.emplace_back(key, *n);
      else
        cl.prefs.emplace_back(key, text);
    } else if (a == "--seed") {
      auto v = value();
      auto n = v ? ParseNumber<uint64_t>(*v) : std::nullopt;
      if (!n) return missing("a whole number");
      cl.engine.seed = *n;
    } else if (a == "--frames") {
      auto v = value();
      auto n = v ? ParseNumber<int>(*v) : std::nullopt;
      // Zero is refused because RunApp reads it as no count given.
      if (!n || *n < 1) return missing("a frame count of at least 1");
      cl.frames = *n;
    } else if (a == "--autoplay") {
      cl.autoplay = true;
    } else if (a == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return missing("a file name");
      cl.screenshot = *v;
    } else if (a == "--report") {
      auto v = value();
      if (!v || v->empty()) return missing("a file name");
      cl.report = *v;
    } else if (a == "--replay" || a == "--record") {
      auto v = value();
      if (!v || v->empty()) return missing("a file name");
      (a == "--replay" ? cl.replay : cl.record) = *v;
    } else {
      // Arguments without dashes end up here too.
      return "unknown option " + a;
    }
  }
  return cl;
}

}  // namespace ss
