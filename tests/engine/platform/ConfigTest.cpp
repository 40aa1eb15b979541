/*
 * Checks how a setting gets its value: the built-in default gives way to a JSON file, and the file
 * to an environment variable. Tests write a config file into the fixture's temporary folder, load
 * it, and read settings back by key or by name. A bad file or entry must be logged and must leave
 * the other settings as they were. Config::Main is shared by the whole process, so the test that
 * replaces it puts a saved copy back.
 */
#include "engine/platform/Config.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

using test::ScopedEnv;
using test::WriteFile;

// Clears every override variable so the machine's environment cannot leak into a test.
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() {
    for (const Config::Setting& setting : Config::kSettings) {
      cleared_.push_back(std::make_unique<ScopedEnv>(Config::EnvironmentName(setting.name), std::nullopt));
    }
  }

  test::TempDir temp_;
  // Held as members so the variables stay cleared for the whole test. A ScopedEnv made in a test
  // body is destroyed before these, so it nests inside them.
  std::vector<std::unique_ptr<ScopedEnv>> cleared_;
};

// An underscore goes before each capital and the whole is upper-cased: probeUrl gives PROBE_URL
// after the prefix.
TEST(ConfigNameTest, EnvironmentNamesAreUpperSnakeCaseWithAPrefix) {
  EXPECT_EQ(Config::EnvironmentName("probeUrl"), "SHADOWSTEP_PROBE_URL");
  EXPECT_EQ(Config::EnvironmentName("interstitialAdUnitId"), "SHADOWSTEP_INTERSTITIAL_AD_UNIT_ID");
  EXPECT_EQ(Config::EnvironmentName("packageId"), "SHADOWSTEP_PACKAGE_ID");
}

TEST(ConfigTableTest, EachSettingIsFoundByItsOwnNameAndSaysWhatItIsFor) {
  const Config config;
  for (const Config::Setting& setting : Config::kSettings) {
    EXPECT_EQ(config.Get(setting.name), std::string(setting.defaultValue)) << setting.name;
    EXPECT_FALSE(setting.meaning.empty()) << setting.name;
    for (const Config::Setting& other : Config::kSettings) {
      // Entries are told apart by address, not by name, so a name listed twice still fails. Two
      // settings with one variable name could not be overridden separately.
      if (&other != &setting) {
        EXPECT_NE(Config::EnvironmentName(other.name), Config::EnvironmentName(setting.name));
      }
    }
  }
}

// No config.json is written here, so Load is also checked with a path that does not exist.
TEST_F(ConfigTest, DefaultsAreTheBuiltInValues) {
  Config config = Config::Load(temp_ / "config.json");
  EXPECT_EQ(config.Get(Config::Key::ProbeUrl), "https://example.com/");
  EXPECT_EQ(config.Get(Config::Key::StoreUrlPrefix), "https://play.google.com/store/apps/details?id=");
  EXPECT_EQ(config.Get(Config::Key::AdServerUrl), "https://ads.shadowstep.invalid");
  EXPECT_EQ(config.Get(Config::Key::PackageId), "com.shadowstep.game");
  EXPECT_FALSE(config.Get(Config::Key::BannerAdUnitId).empty());
  EXPECT_FALSE(config.Get(Config::Key::InterstitialAdUnitId).empty());
  EXPECT_NE(config.Get(Config::Key::BannerAdUnitId), config.Get(Config::Key::InterstitialAdUnitId));
  EXPECT_EQ(config.Get("packageId"), "com.shadowstep.game");
  EXPECT_EQ(config.Get("noSuchSetting"), std::nullopt);
}

// The server address is set in both places: port 2 in the file loses to port 3 in the environment.
// The store prefix is in neither and keeps its default.
TEST_F(ConfigTest, FileOverridesDefaultsAndEnvironmentOverridesTheFile) {
  WriteFile(
      temp_ / "config.json",
      R"({"probeUrl": "http://127.0.0.1:1/probe", "adServerUrl": "http://127.0.0.1:2", "packageId": "file.id"})");
  ScopedEnv env(Config::EnvironmentName("adServerUrl"), "http://127.0.0.1:3");
  ScopedEnv banner(Config::EnvironmentName("bannerAdUnitId"), "env-banner");
  Config config = Config::Load(temp_ / "config.json");
  EXPECT_EQ(config.Get(Config::Key::ProbeUrl), "http://127.0.0.1:1/probe");
  EXPECT_EQ(config.Get(Config::Key::AdServerUrl), "http://127.0.0.1:3");
  EXPECT_EQ(config.Get(Config::Key::PackageId), "file.id");
  EXPECT_EQ(config.Get(Config::Key::BannerAdUnitId), "env-banner");
  EXPECT_EQ(config.Get(Config::Key::StoreUrlPrefix), Config().Get(Config::Key::StoreUrlPrefix));
}

// Valid JSON that is not an object, such as an array or a bare string, counts as bad too. The last
// text is cut off after a complete probeUrl entry, which must not be applied either.
TEST_F(ConfigTest, BadFileIsLoggedAndLeavesTheDefaults) {
  for (const char* content :
       {"{ not json", "[\"probeUrl\", \"x\"]", "\"probeUrl\"", "", "{\"probeUrl\": \"x\""}) {
    WriteFile(temp_ / "config.json", content);
    // Cleared on each pass, or a line logged for an earlier text would satisfy the check below.
    Log::Clear();
    Config config = Config::Load(temp_ / "config.json");
    for (const Config::Setting& setting : Config::kSettings)
      EXPECT_EQ(config.Get(setting.key), Config().Get(setting.key)) << content;
    EXPECT_TRUE(Log::Contains((temp_ / "config.json").string())) << content;
  }
}

TEST_F(ConfigTest, BadEntriesAreSkippedByNameWhileGoodOnesApply) {
  WriteFile(temp_ / "config.json",
            R"({"probeUrl": 5, "noSuchSetting": "x", "adServerUrl": "http://127.0.0.1:9"})");
  Log::Clear();
  Config config = Config::Load(temp_ / "config.json");
  EXPECT_EQ(config.Get(Config::Key::ProbeUrl), Config().Get(Config::Key::ProbeUrl));
  EXPECT_EQ(config.Get(Config::Key::AdServerUrl), "http://127.0.0.1:9");
  EXPECT_TRUE(Log::Contains("'probeUrl'"));
  EXPECT_TRUE(Log::Contains("'noSuchSetting'"));
}

TEST_F(ConfigTest, SetChangesKnownSettingsOnly) {
  Config config;
  EXPECT_TRUE(config.Set("storeUrlPrefix", "http://127.0.0.1:4/app?id="));
  EXPECT_EQ(config.Get(Config::Key::StoreUrlPrefix), "http://127.0.0.1:4/app?id=");
  // Names are case-sensitive: URL in place of Url is unknown, so Set returns false and the stored
  // value stays.
  EXPECT_FALSE(config.Set("storeURLPrefix", "x"));
  EXPECT_EQ(config.Get("storeUrlPrefix"), "http://127.0.0.1:4/app?id=");
}

TEST_F(ConfigTest, MainStartsAtDefaultsAndTakesALoadedConfig) {
  Config saved = Config::Main();
  ScopedEnv env(Config::EnvironmentName("probeUrl"), "http://127.0.0.1:5/");
  // An empty path means no file, which leaves the defaults and the environment as sources.
  Config::Main() = Config::Load({});
  EXPECT_EQ(Config::Main().Get(Config::Key::ProbeUrl), "http://127.0.0.1:5/");
  Config::Main() = saved;
}

}  // namespace
}  // namespace ss
