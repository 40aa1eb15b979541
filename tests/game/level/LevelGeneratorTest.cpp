/*
 * Runs whole levels in the play scene and checks what gets built from the stored layouts and guard
 * sets. A test typically writes text into Prefs, starts a level, waits for play, and then compares
 * the children of "Level", the guards, the log and the text saved back. Stored values must be in
 * place before the scene that reads them loads. Levels above 30 take their layout from the level
 * 11 below, which is why tests for 31 write "Level_20" and tests for 41 write "Level_30". A few
 * tests call the guard table and the line parser directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/level/GuardCountTable.h"
#include "game/level/LayoutReader.h"
#include "game/level/LevelGenerator.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

struct Placed {
  std::string name;
  Vec3 position;
  // Names must match exactly and positions to within 1e-4, which absorbs float rounding. Rotation
  // and scale are not compared.
  bool operator==(const Placed& o) const { return name == o.name && Distance(position, o.position) < 1e-4f; }
};

// Keeps the child order, so comparing two results also checks that the objects were placed in the
// same sequence.
std::vector<Placed> LevelObjects(PlayHarness& h) {
  std::vector<Placed> out;
  GameObject* level = h.Find("Level");
  for (size_t i = 0; i < level->childCount(); ++i)
    out.push_back({level->child(i).name(), level->child(i).transform().position()});
  return out;
}

std::vector<std::string> GuardPlacements(int count) {
  std::vector<std::string> out;
  // The saved keys count from 1, not 0: four guards use Aiplayer_Transform_1 to
  // Aiplayer_Transform_4.
  for (int i = 1; i <= count; ++i) out.push_back(Prefs::GetString("Aiplayer_Transform_" + std::to_string(i)));
  return out;
}

std::vector<Placed> GuardPositions() {
  std::vector<Placed> out;
  for (const auto& g : LevelGenerator::Instance->AiPlayers)
    out.push_back({g->name(), g->transform().position()});
  return out;
}

TEST(GuardCounts, FollowTheTableIncludingItsTwoValuedBands) {
  struct Row {
    int level;
    int low;
    int high;
  };
  const Row rows[] = {{1, 2, 2},     {4, 2, 2},     {5, 3, 3},     {10, 3, 3},    {11, 4, 4},
                      {19, 5, 5},    {20, 6, 6},    {29, 7, 7},    {30, 8, 8},    {54, 9, 9},
                      {55, 9, 10},   {66, 9, 10},   {67, 9, 9},    {74, 9, 9},    {75, 10, 10},
                      {101, 11, 11}, {114, 12, 12}, {115, 12, 13}, {125, 13, 14}, {400, 13, 14}};
  for (const Row& r : rows) {
    // The set is sorted, so its first and last elements are the smallest and largest totals drawn.
    // In a two-valued band both values have to turn up within the 64 draws: level 55 must give 9
    // at least once and 10 at least once.
    std::set<int> seen;
    for (int draw = 0; draw < 64; ++draw) {
      const auto [first, second] = GuardCountTable::Draw(r.level);
      seen.insert(first + second);
    }
    EXPECT_EQ(*seen.begin(), r.low) << "level " << r.level;
    EXPECT_EQ(*seen.rbegin(), r.high) << "level " << r.level;
  }
}

TEST(LevelBuild, ARetryReplaysTheSameGuardsAtTheSamePlaces) {
  PlayHarness h(3);
  h.StartLevel(12);
  ASSERT_TRUE(h.WaitForPlay());
  const auto saved = GuardPlacements(4);
  const auto placed = GuardPositions();
  // Loads the scene again without StartLevel. Both the saved text and the standing guards are
  // compared, because unchanged text alone would not show that the guards were placed from it.
  h.engine().LoadScene("PlayScene");  // a retry after a loss or a trip home
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(GuardPlacements(4), saved);
  EXPECT_EQ(GuardPositions(), placed);
}

TEST(LevelBuild, LevelThirtyOneBuildsExactlyTheObjectsOfLevelTwenty) {
  PlayHarness h;
  h.StartLevel(20);
  ASSERT_TRUE(h.WaitForPlay());
  const auto twenty = LevelObjects(h);
  const std::string stored = Prefs::GetString("Level_20");
  h.StartLevel(31);
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(LevelObjects(h), twenty);
  // Level 31 saves the layout it was built from under its own key, without trailing white space,
  // so the level 11 above can read it in turn.
  EXPECT_EQ(Prefs::GetString("Level_31"), LayoutReader::TrimEnd(stored));
}

TEST(LevelBuild, ALevelAboveThirtyWithoutItsStoredSourceFollowsTheChainToAShippedLayout) {
  PlayHarness h;
  // Each step of the chain goes down 11 levels: 57, 46, 35, 24. The first link, 46, is the one
  // reported missing, and 24 is the first level in the chain that is not above 30.
  h.StartLevel(20 + 11 * 3 + 4);  // level 57: its chain ends at level 24
  ASSERT_TRUE(h.WaitForPlay());
  const auto built = LevelObjects(h);
  EXPECT_TRUE(Log::Contains(
      "the stored layout \"Level_46\" is missing; level 57 uses the shipped layout of level 24"));
  EXPECT_FALSE(Prefs::GetString("Level_57").empty());
  h.StartLevel(24);
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(LevelObjects(h), built);
  EXPECT_GT(LevelGenerator::Instance->boundary_top, 0.f);
}

// `count` crate lines on a grid over the 17 x 34 test floor.
std::string Crates(int count) {
  // Eight columns at x = -7 to 7 and fourteen rows at z = 3 to 29, both 2 apart. Crate 9 stands at
  // x = 1 * 2 - 7 = -5 and z = 1 * 2 + 3 = 5. After 112 crates the grid starts over, so crate 112
  // shares the place of crate 0 and a large count never leaves the floor.
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines +=
        "Box_G " + std::to_string(i % 8 * 2 - 7) + " 0 " + std::to_string(i / 8 % 14 * 2 + 3) + " 0 0 0\n";
  return lines;
}

TEST(LevelBuild, AnUnusableStoredLayoutAboveThirtyIsReplacedByTheShippedChainLayout) {
  const std::string walls =
      "boundary_left -8 0 10 0 0 0\nboundary_right 8 0 10 0 0 0\n"
      "boundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0\n";
  const std::string floor = "ground 0 0 13 0 0 0 17 1 34\n";
  // `layout` is stored as level 20's text, and `fault` is a part of the log line that has to
  // explain why it was refused.
  struct Case {
    const char* what;
    std::string layout;
    const char* fault;
  };
  // Each layout has a single fault, so the logged reason shows which check refused it. The
  // extremes are still numbers a float can hold: 3e38 is just under its largest value of about
  // 3.4e38, and 1e-40 lies below its smallest normal value. The 2,001 crates come with four
  // boundaries and a floor, which makes 2,006 objects against a limit of 2,000.
  const Case cases[] = {
      {"nothing placed", "header\nFountain 1 0 1 0 0 0\nBox_G 1 zero 1 0 0 0", "places no object"},
      {"no floor", "header\n" + walls + "Box_Y 3 0 20 0 0 0", "has no walkable floor"},
      {"a flat floor", "header\n" + walls + "ground 0 0 13 0 0 0 0 1 0", "has no walkable floor"},
      {"far boundaries",
       "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left -1e6 0 10 0 0 0\n"
       "boundary_right 1e6 0 10 0 0 0\nboundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0",
       "beyond the largest arena"},
      {"no top",
       "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left -8 0 10 0 0 0\n"
       "boundary_right 8 0 10 0 0 0\nboundary_down 0 0 -3 0 0 0",
       "has no marker \"boundary_top\""},
      {"inside out",
       "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left 8 0 10 0 0 0\n"
       "boundary_right -8 0 10 0 0 0\nboundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0",
       "enclose no arena"},
      {"a floor a million wide", "header\n" + walls + "ground 0 0 13 0 0 0 1e6 1 34",
       "puts a floor of scale 1e+06 x 1 x 34 beyond the largest arena"},
      {"a floor at the float limit", "header\n" + walls + "ground 0 0 13 0 0 0 3e38 1 3e38",
       "beyond the largest arena"},
      {"a vanishing floor", "header\n" + walls + "ground 0 0 13 0 0 0 1e-40 1 1e-40",
       "has no walkable floor"},
      {"a crate far below the floor", "header\n" + walls + floor + "Box_G 1 -1e30 20 0 0 0",
       "puts \"Box_G\" at (1, -1e+30, 20), beyond the largest arena"},
      // Passes every check on the text; only the mesh build finds that nothing is left to walk on.
      {"a floor too small to walk once eroded", "header\n" + walls + "ground 0 0 13 0 0 0 2 1 2",
       "cannot be walked: its navigation mesh does not build"},
      {"250,000 extra crates", "header\n" + walls + floor + Crates(250000),
       "bytes long, more than any arena needs"},
      {"2,001 crates in a short text", "header\n" + walls + floor + Crates(2001),
       "places more than 2000 objects, more than any arena needs"},
  };
  std::vector<Placed> shipped;
  std::string shippedText;
  {
    // Builds the untouched level 20 once as the reference. The inner scope ends this harness
    // before the cases create their own.
    PlayHarness h;
    h.StartLevel(20);
    ASSERT_TRUE(h.WaitForPlay());
    shipped = LevelObjects(h);
    shippedText = LayoutReader::TrimEnd(Prefs::GetString("Level_20"));
  }
  for (const Case& c : cases) {
    PlayHarness h;
    // Must come before StartLevel, since level 31 reads this key while it is being built.
    Prefs::SetString("Level_20", c.layout);
    h.StartLevel(31);
    ASSERT_TRUE(h.WaitForPlay()) << c.what;
    EXPECT_EQ(LevelObjects(h), shipped) << c.what;
    EXPECT_TRUE(Log::Contains("the stored layout \"Level_20\" ")) << c.what;
    EXPECT_TRUE(Log::Contains(c.fault)) << c.what;
    EXPECT_TRUE(Log::Contains("level 31 uses the shipped layout of level 20")) << c.what;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both layouts in full.
    EXPECT_TRUE(Prefs::GetString("Level_31") == shippedText) << c.what << ": the junk is not carried forward";
  }
}

TEST(LevelBuild, ASmallButPlayableStoredLayoutAboveThirtyIsBuiltAsItStands) {
  PlayHarness h;
  const std::string layout =
      "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left -8 0 10 0 0 0\nboundary_right 8 0 10 0 0 0\n"
      "boundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0\nBox_Y 3 0 20 0 0 0";
  Prefs::SetString("Level_30", layout);
  h.StartLevel(41);
  ASSERT_TRUE(h.WaitForPlay());
  // One floor, four boundaries and one box: the least that the checks accept here, with nothing
  // added from a shipped layout.
  EXPECT_EQ(LevelObjects(h).size(), 6u);
  EXPECT_EQ(Prefs::GetString("Level_41"), layout);
  EXPECT_FALSE(Log::Contains("uses the shipped layout"));
}

// The cover stays up no longer for a large stored layout than for the largest shipped one, which places
// one object a frame.
TEST(LevelBuild, ALargeAcceptedStoredLayoutIsPlacedWithinTheLoadingTimeOfTheShippedOnes) {
  PlayHarness h;
  Prefs::SetString("Level_30",
                   "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left -8 0 10 0 0 0\n"
                   "boundary_right 8 0 10 0 0 0\nboundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0\n" +
                       Crates(1995));
  // 1,995 crates plus the floor and four boundaries make exactly 2,000 objects, the largest number
  // that is still accepted.
  h.StartLevel(41);
  int frames = 0;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        ++frames;
        // The generator may not exist yet in the first frames, and before it has counted its
        // objects 0 placed of 0 would look finished; both are ruled out before the counts are
        // compared.
        const LevelGenerator* g = LevelGenerator::Instance.get();
        return g && g->totalObjects > 0 && g->placedObjects == g->totalObjects;
      },
      1000));
  EXPECT_EQ(LevelGenerator::Instance->totalObjects, 2000);
  // 2,000 objects in 302 frames is more than six a frame on average, so placing one object a frame
  // would fail here.
  EXPECT_LE(frames, 302) << "the largest shipped layout takes 289 frames";
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(LevelObjects(h).size(), 2000u);
  EXPECT_FALSE(Log::Contains("uses the shipped layout"));
}

TEST(LevelBuild, AThousandBadLinesGiveTwentyWarningsAndOneCount) {
  PlayHarness h;
  std::string layout =
      "header\nground 0 0 13 0 0 0 17 1 34\nboundary_left -8 0 10 0 0 0\nboundary_right 8 0 10 0 0 0\n"
      "boundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0\nBox_Y 3 0 20 0 0 0";
  // The word in the y column makes each line unreadable, while the running number keeps the lines
  // different from one another.
  for (int i = 0; i < 1000; ++i) layout += "\nBox_Y 1 zero " + std::to_string(i) + " 0 0 0";
  Prefs::SetString("Level_30", layout);
  h.StartLevel(41);
  ASSERT_TRUE(h.WaitForPlay(3000));
  int written = 0;
  for (const std::string& line : Log::Lines())
    written += line.find("needs a name and 6 decimal") != line.npos;
  // The first 20 bad lines are written out one by one; the other 1000 - 20 = 980 appear only in
  // the closing count.
  EXPECT_EQ(written, 20);
  EXPECT_TRUE(Log::Contains("layout of level 41: \u2026 and 980 more lines that are skipped"));
}

TEST(LevelBuild, BigLevelsHaveTheirGuardCounts) {
  struct Case {
    int level;
    int low;
    int high;
  };
  for (const Case c : {Case{55, 9, 10}, Case{66, 9, 10}, Case{125, 13, 14}}) {
    PlayHarness h(static_cast<uint64_t>(c.level));
    h.StartLevel(c.level);
    ASSERT_TRUE(h.WaitForPlay(4000));
    const int n = static_cast<int>(LevelGenerator::Instance->AiPlayers.size());
    // One build gives one draw, so only the range is checked here; that both ends of a band occur
    // is covered by the table test.
    EXPECT_GE(n, c.low) << c.level;
    EXPECT_LE(n, c.high) << c.level;
  }
}

TEST(LevelBuild, AnUnreadableOrImpossibleSavedGuardSetIsDrawnAnew) {
  // Each pair spoils one key of an otherwise good set. "-1 4" and "4 -1" add up to 3, the right
  // number for level 7, so checking the sum alone would accept them. "2147483647 1" does not fit
  // an int once added, and "1 2 3" has three of the six numbers a placement needs.
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"Total_AiPlayer", "three"},
      {"Total_AiPlayer", "3"},
      {"Total_AiPlayer", "0 0"},
      {"Total_AiPlayer", "-1 4"},
      {"Total_AiPlayer", "4 -1"},
      {"Total_AiPlayer", "2147483647 1"},
      {"Total_AiPlayer", "1000000 0"},
      {"Aiplayer_Transform_2", "1 2 3"},
      {"Aiplayer_Transform_2", "nan 0 20 0 90 0"},
      {"Aiplayer_Transform_2", "1e7 0 1e7 0 0 0"},
      {"Aiplayer_Transform_2", "-1e38 0 -1e38 0 0 0"},
      {"Aiplayer_Transform_2", "0 1e7 20 0 0 0"},
      {"Aiplayer_Transform_3", "0 0 -40 0 90 0"}};  // just beyond the bottom of the arena
  for (const auto& [key, value] : broken) {
    PlayHarness h;
    // A set that level 7 could replay as it stands. The broken value is written after it, so that
    // it replaces one good entry.
    Prefs::SetString("Total_AiPlayer", "3 0");
    for (int i = 1; i <= 3; ++i) Prefs::SetString("Aiplayer_Transform_" + std::to_string(i), "0 0 20 0 90 0");
    Prefs::SetString(key, value);
    h.StartLevel(7);
    ASSERT_TRUE(h.WaitForPlay()) << key << "=" << value;
    EXPECT_EQ(LevelGenerator::Instance->AiPlayers.size(), 3u) << key << "=" << value;
    EXPECT_EQ(Prefs::GetString("Total_AiPlayer"), "3 0") << key << "=" << value;
    EXPECT_NE(Prefs::GetString(key), value) << "redrawn";
    EXPECT_TRUE(Log::Contains("cannot be read; a new one is drawn")) << key << "=" << value;
    const LevelGenerator& g = *LevelGenerator::Instance;
    // A redrawn guard has to stand within the arena too, with the boundary lines themselves
    // counted as inside.
    for (const auto& guard : g.AiPlayers) {
      const Vec3 p = guard->transform().position();
      EXPECT_TRUE(p.x >= g.boundary_left && p.x <= g.boundary_right && p.z >= g.boundary_down &&
                  p.z <= g.boundary_top)
          << key << "=" << value << ": " << guard->name() << " stands outside the arena";
    }
  }
}

TEST(LevelBuild, ASavedGuardSetInsideTheArenaIsReplayedAsItStands) {
  PlayHarness h;
  h.StartLevel(7);
  ASSERT_TRUE(h.WaitForPlay());
  const LevelGenerator& g = *LevelGenerator::Instance;
  // The arena's corners are inside: a placement on the boundary is kept.
  const std::string corner = LayoutReader::FormatFloat(g.boundary_right) + " 0 " +
                             LayoutReader::FormatFloat(g.boundary_top) + " 0 180 0";
  // Still three guards, but split differently from the "3 0" that level 7 draws for itself. If the
  // set were redrawn, this text would be overwritten, so finding "2 1" afterwards proves the
  // replay.
  Prefs::SetString("Total_AiPlayer", "2 1");
  Prefs::SetString("Aiplayer_Transform_3", corner);
  h.engine().LoadScene("PlayScene");
  ASSERT_TRUE(h.WaitForPlay());
  EXPECT_EQ(Prefs::GetString("Total_AiPlayer"), "2 1");
  EXPECT_EQ(Prefs::GetString("Aiplayer_Transform_3"), corner);
  EXPECT_FALSE(Log::Contains("cannot be read"));
}

TEST(LayoutLines, TrailingSpaceAndCarriageReturnAreIgnoredAndBadNumbersSkipTheLine) {
  // The first line is dropped even though it contains a readable Box_G entry. Of the other four,
  // Wall_4 fails on its number, which leaves three. Surplus numbers do no harm: the 99 after the
  // ground's scale and the 7 7 7 after Pillar are ignored.
  const std::string text =
      "header line naming Box_G 1 0 1 0 0 0\n"
      "Box_G 1 0 2 0 90 0   \r\n"
      "ground 0 0 5 0 0 0 10 1 20 99\n"
      "Wall_4 1 zero 2 0 0 0\n"
      "Pillar 3 0 4 0 0 0 7 7 7\n";
  std::vector<LayoutEntry> entries;
  WarningBudget warnings("test layout", "bad lines");
  for (const std::string& line : LayoutReader::ObjectLines(text))
    if (auto e = LayoutReader::ParseLine(line, warnings)) entries.push_back(*e);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Box_G");
  EXPECT_EQ(entries[0].euler.y, 90.f);
  ASSERT_TRUE(entries[1].scale);
  EXPECT_EQ(*entries[1].scale, Vec3(10, 1, 20));
  EXPECT_EQ(entries[2].name, "Pillar");
  EXPECT_FALSE(entries[2].scale) << "only ground lines read a scale";
  EXPECT_TRUE(Log::Contains("Wall_4 1 zero"));
}

TEST(LevelBuild, UnknownNamesAreSkippedSilentlyAndBadNumbersWithAWarning) {
  PlayHarness h;
  Prefs::SetString("Level_30",
                   "header\n"
                   "boundary_left -8 0 10 0 0 0\nboundary_right 8 0 10 0 0 0\n"
                   "boundary_down 0 0 -3 0 0 0\nboundary_top 0 0 30 0 0 0\n"
                   "ground 0 0 13 0 0 0 17 1 34\n"
                   "\n"
                   "Fountain 1 0 1 0 0 0\n"
                   "Box_G 2 0 zero 0 0 0\n"
                   "Box_Y 3 0 20 0 0 0\n");
  h.StartLevel(41);
  ASSERT_TRUE(h.WaitForPlay());
  std::vector<std::string> names;
  for (const Placed& p : LevelObjects(h)) names.push_back(p.name);
  // The surviving objects keep the order of the text. The blank line, the unknown Fountain and the
  // unreadable Box_G leave no gap or placeholder behind.
  EXPECT_EQ(names, (std::vector<std::string>{"boundary_left", "boundary_right", "boundary_down",
                                             "boundary_top", "ground", "Box_Y"}));
  EXPECT_TRUE(Log::Contains("Box_G 2 0 zero"));
  EXPECT_FALSE(Log::Contains("Fountain")) << "a name that matches no template is passed over silently";
}

TEST(LevelBuild, ASavedLevelBelowOneBuildsLevelOne) {
  PlayHarness h;
  h.StartLevel(-4);
  ASSERT_TRUE(h.WaitForPlay());
  // The level number itself is corrected to 1, not just the layout, and the two guards match the
  // table's count for level 1.
  EXPECT_EQ(LevelGenerator::Instance->curentLevel, 1);
  EXPECT_EQ(LevelGenerator::Instance->AiPlayers.size(), 2u);
  EXPECT_GT(LevelGenerator::Instance->boundary_top, 20.f)
      << "the shipped layout of level 1, not an empty arena";
  EXPECT_TRUE(Log::Contains("is below 1; level 1 is played"));
}

TEST(LevelBuild, TutorialLevelsPlaceGuardsOnTheirRoutesButStillSaveASet) {
  PlayHarness h;
  h.StartLevel(1);
  ASSERT_TRUE(h.WaitForPlay());
  const auto& guards = LevelGenerator::Instance->AiPlayers;
  ASSERT_EQ(guards.size(), 2u);
  // Guard 0 stands at its route's place, x = -3 and z = 19, give or take 0.3, while a drawn set is
  // saved all the same.
  EXPECT_NEAR(guards[0]->transform().position().x, -3.f, 0.3f);
  EXPECT_NEAR(guards[0]->transform().position().z, 19.f, 0.3f);
  EXPECT_EQ(Prefs::GetString("Total_AiPlayer"), "2 0");
  EXPECT_FALSE(Prefs::GetString("Aiplayer_Transform_2").empty());
}

}  // namespace
}  // namespace ss::test
