/*
 * Builds a level as one sequence spread over frames: it obtains the layout text, places its
 * objects, reads the boundaries, paints, builds the navigation mesh, and then adds guards and the
 * player. The order is binding, because the boundaries come from placed marker objects and the
 * guards are drawn and checked against those boundaries. Layout texts and guard placements live in
 * Prefs; each layout is stored under its own level's key so that later levels can reuse it.
 * Damaged stored data is replaced rather than played: a layout by a shipped one, a guard set by a
 * new draw.
 */
#include "game/level/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/TextResources.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/GuardCountTable.h"
#include "game/level/LayoutCheck.h"
#include "game/level/LayoutReader.h"
#include "game/level/LevelChain.h"
#include "game/level/LevelOpener.h"
#include "game/level/LevelTheme.h"
#include "game/level/TutorialRoute.h"
#include "game/state/Global_Variable.h"

namespace ss {

Ref<LevelGenerator> LevelGenerator::Instance;

namespace {

// More guards than any level draws: the saved counts are damaged.
constexpr int kMaxSavedGuards = 100;
// A saved guard may stand this far above or below the guard template's height.
constexpr float kMaxGuardLift = 10.f;
// Frames the placement of a layout may take: the largest shipped layout takes 289, one object a frame.
constexpr int kPlacementFrames = 300;

std::string Describe(const Vec3& p) {
  return "(" + LayoutReader::FormatFloat(p.x) + ", " + LayoutReader::FormatFloat(p.y) + ", " +
         LayoutReader::FormatFloat(p.z) + ")";
}

}  // namespace

void LevelGenerator::Awake() {
  if (SceneLoadingPanel) SceneLoadingPanel->SetActive(true);
}

void LevelGenerator::Start() {
  Instance = Ref<LevelGenerator>(this);
  All_Objs.clear();
  // The groups are joined in this order and FindTemplate returns the first match, so a name
  // present in two groups resolves to the earlier group.
  for (const auto* group : {&Obstacles, &Box_G, &Box_Y, &Others})
    All_Objs.insert(All_Objs.end(), group->begin(), group->end());
  curentLevel = Global_Variable::CurrentLevel();
  StartSequence("Level_Instantiate", Level_Instantiate());
}

// Returns the trimmed layout of level n and stores it under n's own key on every path. Shipped
// levels read their resource; later ones copy the entry of the level 11 below, so level 31 takes
// that of level 20 and level 42 that of level 31.
std::string LevelGenerator::LayoutFor(int n) {
  if (LevelChain::Shipped(n)) {
    const auto shipped = TextResources::Load(Global_Variable::LevelKey(n));
    if (!shipped)
      Log::Error("the layout resource \"Level_" + std::to_string(n) + "\" is missing; level " +
                 std::to_string(n) + " is built empty. Reinstall the game's assets");
    Prefs::SetString(Global_Variable::LevelKey(n), shipped.value_or(""));
    return LayoutReader::TrimEnd(shipped.value_or(""));
  }
  const std::string key = Global_Variable::LevelKey(LevelChain::Source(n));
  std::string text = LayoutReader::TrimEnd(Prefs::GetString(key, ""));
  // Levels are normally played in order, so the source level was stored; if not, or if its entry is
  // damaged, follow the chain to the shipped layout it ends at instead of building an unplayable arena.
  std::optional<std::string> fault;
  // An empty entry is reported as missing without running the full check, which would only
  // describe it as placing no object.
  if (text.empty())
    fault = "is missing";
  else
    fault =
        LayoutCheck::Fault(text, [this](const std::string& name) { return FindTemplate(name) != nullptr; });
  if (fault) return ShippedLayoutInstead(n, *fault);
  Prefs::SetString(Global_Variable::LevelKey(n), text);
  return text;
}

// Also called when a layout passes the text check but its mesh does not build. The source is the
// level that repeated steps of 11 end at: for level 45 that is 20 + (45 - 20) % 11 = 23, the same
// as 45, 34, 23.
std::string LevelGenerator::ShippedLayoutInstead(int n, const std::string& fault) {
  const int source = LevelChain::ShippedSource(n);
  Log::Warn("the stored layout \"" + Global_Variable::LevelKey(LevelChain::Source(n)) + "\" " + fault +
            "; level " + std::to_string(n) + " uses the shipped layout of level " + std::to_string(source));
  const std::string text =
      LayoutReader::TrimEnd(TextResources::Load(Global_Variable::LevelKey(source)).value_or(""));
  // Overwrites level n's own entry, so a level that later copies from n gets the replacement and
  // not the damaged text.
  Prefs::SetString(Global_Variable::LevelKey(n), text);
  return text;
}

// Null means that the name places nothing. The pointer is borrowed from the reference in All_Objs,
// which keeps it usable while the list stands.
const Template* LevelGenerator::FindTemplate(const std::string& name) const {
  for (const TemplateRef& t : All_Objs)
    if (t && t->name == name) return t.get();
  return nullptr;
}

void LevelGenerator::PlaceObject(const Template& t, const LayoutEntry& e) {
  Scene& scene = gameObject().scene();
  GameObject& copy = Instantiate(scene, t, e.position, Euler(e.euler));
  // ReadBoundaries finds the markers by path, such as "Level/boundary_left", so a copy has to
  // carry the plain template name.
  copy.SetName(t.name);
  copy.SetStatic(true);  // layouts place walls, crates and the floor, none of which ever moves
  if (e.name == "ground" && e.scale) copy.transform().SetLocalScale(*e.scale);
  if (Level) copy.transform().SetParent(&Level->transform(), true);
}

Sequence LevelGenerator::Level_Instantiate() {
  co_await NextFrame{};
  std::string layout = LayoutFor(curentLevel);
  for (bool fellBack = false;; fellBack = true) {
    WarningBudget badLines("layout of level " + std::to_string(curentLevel), "lines that are skipped");
    const std::vector<std::string> lines = LayoutReader::ObjectLines(layout);
    placedObjects = 0;
    totalObjects = static_cast<int>(lines.size());
    // One object a frame, as the shipped layouts are placed; a larger stored layout places several, so
    // the cover is never up for longer than the largest shipped one keeps it.
    const int perFrame = std::max(1, (totalObjects + kPlacementFrames - 1) / kPlacementFrames);
    // Starting at the full quota makes the first object wait for a new frame. The quota rounds up
    // over all lines: 289 lines give (289 + 299) / 300 = 1 a frame, 301 give 2.
    int inThisFrame = perFrame;
    for (const std::string& line : lines) {
      // A line naming no template is passed over silently; a known name with bad numbers is reported.
      const Template* t = FindTemplate(LayoutReader::Tokens(line).front());
      const auto entry = t ? LayoutReader::ParseLine(line, badLines) : std::nullopt;
      if (!entry) {
        // Skipped lines leave the total, so placedObjects equals totalObjects once the loop is
        // done.
        --totalObjects;
        continue;
      }
      // The old value is compared before the increment. With a quota of 2, the counter reads 2
      // (wait, reset to 1), then 1, then 2 again, so two objects are placed between waits.
      if (inThisFrame++ == perFrame) {
        co_await NextFrame{};
        inThisFrame = 1;
      }
      PlaceObject(*t, *entry);
      ++placedObjects;
    }
    badLines.Flush();
    // Has to follow the placement, since the markers are themselves objects of the layout, and
    // precede the guards, which use the fields it sets.
    ReadBoundaries();
    if (Level) LevelTheme::ForLayout(layout).Paint(*Level);
    // Without a surface there is nothing to build, and the layout counts as navigable.
    const bool navigable = !surface || surface->BuildNavMesh();
    // A stored layout whose mesh cannot be built can never be finished: the shipped one stands in.
    if (navigable || fellBack || LevelChain::Shipped(curentLevel)) break;
    layout = ShippedLayoutInstead(curentLevel, "cannot be walked: its navigation mesh does not build");
    RemovePlacedObjects();
  }
  // Comes after the loop, so that guards are placed once, in the arena that was finally accepted.
  Instatiate_AiPlayer();
  ActivatePlayer();
  if (LevelOpener* opener = gameObject().scene().FindObjectOfType<LevelOpener>(true))
    opener->LiftCover(SceneLoadingPanel);
  co_await WaitForSeconds{0.2};
  // Looked up afresh after the wait, so no raw pointer to the opener is held across a suspension
  // in which the scene may change.
  if (LevelOpener* opener = gameObject().scene().FindObjectOfType<LevelOpener>(true)) opener->OpenPlay();
}

// Finds the objects as children of Level; without that parent they were never attached to
// anything, so there is nothing to walk through. Indexing forward relies on Destroy leaving the
// child list as it is until the frame ends.
void LevelGenerator::RemovePlacedObjects() {
  if (!Level) return;
  // Destroyed objects leave at the end of the frame; the next placement waits a frame first, so the
  // boundary lookup never finds an old marker.
  for (size_t i = 0; i < Level->childCount(); ++i) gameObject().scene().Destroy(Level->child(i));
}

void LevelGenerator::ReadBoundaries() {
  struct Marker {
    const char* path;
    float* field;
    bool useX;
    float fallback;
  };
  // The side markers supply x, the bottom and top ones z. If all four are missing, the arena is x
  // -10 to 10 and z -3 to 40, which leaves guards z from -3 + 20 = 17 to 40.
  const Marker markers[] = {{"Level/boundary_left", &boundary_left, true, -10.f},
                            {"Level/boundary_right", &boundary_right, true, 10.f},
                            {"Level/boundary_down", &boundary_down, false, -3.f},
                            {"Level/boundary_top", &boundary_top, false, 40.f}};
  for (const Marker& m : markers) {
    GameObject* o = gameObject().scene().Find(m.path);
    if (!o) {
      Log::Warn("level " + std::to_string(curentLevel) + " has no marker \"" + m.path +
                "\"; its layout needs one; using " + LayoutReader::FormatFloat(m.fallback));
      *m.field = m.fallback;
      continue;
    }
    const Vec3 p = o->transform().position();
    *m.field = m.useX ? p.x : p.z;
  }
}

// Draws a complete guard set and saves it, without creating any guard. For level 20 the counts are
// 5 and 1, so "5 1" is stored, followed by placements 1 to 6; the keys count from 1.
void LevelGenerator::Total_AipLayers() {
  const auto [first, second] = GuardCountTable::Draw(curentLevel);
  Prefs::SetString("Total_AiPlayer", std::to_string(first) + " " + std::to_string(second));
  const float y = Aiplayer_Prefab ? Aiplayer_Prefab->position.y : 0.f;
  for (int i = 1; i <= first + second; ++i) {
    const float x = Random::Range(boundary_left, boundary_right);
    // The lower limit is raised by the guard-free band, so a new draw puts no guard near the
    // bottom boundary. LayoutCheck demands that the top lie beyond that band, which keeps this
    // range from being empty for layouts that pass it.
    const float z = Random::Range(boundary_down + LayoutCheck::kGuardFreeBand, boundary_top);
    const int yaw = Random::Range(0, 360);
    // Six numbers separated by single spaces, position and then Euler angles, in the order in
    // which ReadPlacement takes them apart.
    Prefs::SetString(Global_Variable::AiplayerTransformKey(i),
                     LayoutReader::FormatFloat(x) + " " + LayoutReader::FormatFloat(y) + " " +
                         LayoutReader::FormatFloat(z) + " 0 " + std::to_string(yaw) + " 0");
  }
}

namespace {

// Two counts that give at least one guard and no more than any level has.
std::optional<std::pair<int, int>> ReadCounts() {
  const auto t = LayoutReader::Tokens(Prefs::GetString("Total_AiPlayer", ""));
  if (t.size() != 2) return std::nullopt;
  const auto a = LayoutReader::ParseInt(t[0]), b = LayoutReader::ParseInt(t[1]);
  if (!a || !b || *a < 0 || *b < 0) return std::nullopt;
  // Added in 64 bits, because two large saved values could overflow an int. The limits then refuse
  // "0 0" as well as "60 50", whose sum is 110.
  const long long sum = static_cast<long long>(*a) + *b;
  if (sum < 1 || sum > kMaxSavedGuards) return std::nullopt;
  return std::make_pair(*a, *b);
}

std::optional<std::pair<Vec3, Vec3>> ReadPlacement(int i) {
  const auto t = LayoutReader::Tokens(Prefs::GetString(Global_Variable::AiplayerTransformKey(i), ""));
  // A missing key reads as an empty text, which splits into one empty token and so fails here.
  // Tokens after the sixth are ignored.
  if (t.size() < 6) return std::nullopt;
  float v[6];
  for (int k = 0; k < 6; ++k) {
    const auto f = LayoutReader::ParseFloat(t[k]);
    if (!f) return std::nullopt;
    v[k] = *f;
  }
  return std::make_pair(Vec3(v[0], v[1], v[2]), Vec3(v[3], v[4], v[5]));
}

}  // namespace

// The edges count as inside. The guard-free band is not tested, so a saved guard standing within
// it is still accepted. Height is measured from the guard template, not from zero.
bool LevelGenerator::InsideArena(const Vec3& p) const {
  const float height = Aiplayer_Prefab ? Aiplayer_Prefab->position.y : 0.f;
  return p.x >= boundary_left && p.x <= boundary_right && p.z >= boundary_down && p.z <= boundary_top &&
         std::abs(p.y - height) <= kMaxGuardLift;
}

// Describes the first problem found, worded to fit inside the caller's warning; empty means that
// every guard from 1 to the saved count can be placed. Needs the boundaries of the current level.
std::optional<std::string> LevelGenerator::SavedGuardSetFault() const {
  const auto counts = ReadCounts();
  if (!counts) return "\"Total_AiPlayer\" " + Log::Quote(Prefs::GetString("Total_AiPlayer", ""));
  for (int i = 1; i <= counts->first + counts->second; ++i) {
    const std::string key = Global_Variable::AiplayerTransformKey(i);
    const auto placement = ReadPlacement(i);
    if (!placement) return "\"" + key + "\" " + Log::Quote(Prefs::GetString(key, ""));
    if (!InsideArena(placement->first))
      return "\"" + key + "\" " + Log::Quote(Prefs::GetString(key, "")) + ", outside the arena,";
  }
  return std::nullopt;
}

void LevelGenerator::Instatiate_AiPlayer() {
  // An existing set is kept as long as it passes the check, so building the level again gives the
  // same guards; a draw happens only when the key is absent or the check fails.
  if (!Prefs::HasKey("Total_AiPlayer")) Total_AipLayers();
  if (const auto fault = SavedGuardSetFault()) {
    Log::Warn("the saved guard set of level " + std::to_string(curentLevel) + " (" + *fault +
              ") cannot be read; a new one is drawn");
    Total_AipLayers();
  }
  AiPlayers.clear();
  // Read again because the counts may have just been redrawn.
  const auto counts = ReadCounts();
  const int count = counts ? counts->first + counts->second : 0;
  for (int i = 1; i <= count; ++i) PlaceGuard(i);
}

void LevelGenerator::PlaceGuard(int i) {
  if (!Aiplayer_Prefab) return;
  Scene& scene = gameObject().scene();
  // Dereferenced without a test: this relies on Instatiate_AiPlayer having checked or redrawn the
  // placements first. Do not call PlaceGuard for a number outside the saved count.
  auto [position, euler] = *ReadPlacement(i);
  Quat rotation = Euler(euler);
  const AiPlayer_Tutorial_Po* record = nullptr;
  if (curentLevel <= Global_Variable::totalTutorialLevel) {
    // Level 1 uses record 0. The clamp sends levels below 1 there too; without it, level 0 would
    // give -1, which becomes a huge size_t.
    const size_t index = static_cast<size_t>(std::max(curentLevel, 1) - 1);
    if (index < aiplayer_tutorial_po.size() &&
        aiplayer_tutorial_po[index].start.size() >= static_cast<size_t>(i) &&
        aiplayer_tutorial_po[index].end.size() >= static_cast<size_t>(i))
      record = &aiplayer_tutorial_po[index];
    else
      Log::Warn("tutorial level " + std::to_string(curentLevel) + " has no route for guard " +
                std::to_string(i) + "; it stands at its saved placement " + Describe(position));
  }
  // A tutorial route overrides the saved placement. Guards count from 1 and the lists from 0, so
  // guard 3 starts at start[2] and walks to end[2].
  if (record) {
    position = record->start[i - 1].position;
    rotation = record->start[i - 1].rotation;
  }
  GameObject& guard = Instantiate(scene, *Aiplayer_Prefab, position, rotation);
  if (record)
    if (auto* tutorial = guard.GetComponent<TutorialRoute>())
      tutorial->SetRouteEnd(record->end[i - 1].position);
  guard.SetName("AiPlayer" + std::to_string(i));
  AiPlayers.emplace_back(&guard);
}

void LevelGenerator::ActivatePlayer() {
  int s = Global_Variable::SkinInUse();
  // The range is tested before the list is indexed, and an empty slot within the range is treated
  // like an unknown skin.
  if (s < 0 || s >= static_cast<int>(Players.size()) || !Players[s]) {
    Log::Warn("the saved skin \"Player\" = " + std::to_string(s) + " is not one of the " +
              std::to_string(Players.size()) + " skins; skin 0 is played");
    s = 0;
  }
  // Skin 0 may be absent as well; then no figure is activated and Player keeps its previous value.
  if (Players.empty() || !Players[s]) return;
  Players[s]->SetActive(true);
  Player = Players[s];
}

}  // namespace ss
