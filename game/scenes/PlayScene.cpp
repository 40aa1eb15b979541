/*
 * Assembles the play scene and connects its objects. BuildPlayScene creates the light, camera rig,
 * sounds and controller, then passes references on to the builders that need them: the rig to the
 * feedback, the controller and feedback to the interface, the interface's cover to the generator.
 * The generator also receives the guard template, tutorial routes, level pieces and one player
 * object per skin. The level itself is not laid out here, only what the generator needs for it.
 */
#include "game/scenes/PlayScene.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameController.h"
#include "game/flow/PlayFraming.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayFeedback.h"
#include "game/player/Shaker.h"
#include "game/player/Skins.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GuardTemplate.h"
#include "game/scenes/LevelPieces.h"
#include "game/scenes/PlayerObject.h"
#include "game/shell/SceneKit.h"
#include "game/shell/SoundKit.h"

namespace ss {
namespace {

// The 2D view looks straight down from high above; the 3D view looks down at a slant from behind.
GameObject& BuildCameraRig(Scene& scene) {
  // The rig is moved as a whole and both cameras hang below it with fixed local offsets, so either
  // view keeps its framing wherever the rig goes.
  GameObject& rig = scene.CreateObject("MainCamera");
  rig.SetReported(true);
  rig.transform().SetPosition({0.f, 0.f, 2.f});
  GameObject& top = scene.CreateObject("Camera2D", &rig);
  top.SetReported(true);
  top.transform().SetLocalPosition(PlayFraming::k2DOffset);
  top.transform().SetLocalRotation(Euler(90.f, 0.f, 0.f));
  // The shaker sits on the camera object and not on the rig, and both cameras have one, so a shake
  // can work in either view.
  top.AddComponent<Shaker>();
  Camera& c2 = top.AddComponent<Camera>();
  c2.orthographic = true;
  c2.orthographicSize = PlayFraming::k2DHalfHeight;
  GameObject& slant = scene.CreateObject("Camera3D", &rig);
  slant.SetReported(true);
  slant.transform().SetLocalPosition(PlayFraming::k3DOffset);
  slant.transform().SetLocalRotation(Euler(PlayFraming::k3DPitch, 0.f, 0.f));
  slant.AddComponent<Shaker>();
  Camera& c3 = slant.AddComponent<Camera>();
  c3.fieldOfView = PlayFraming::k3DFieldOfView;
  // Only one of the two cameras is active at the start: play opens in the 2D view.
  slant.SetActive(false);
  return rig;
}

void BuildLight(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  // The light falls mostly downwards and leans towards +x and +z, so shadows stretch to that side
  // of whatever casts them.
  sun.transform().SetRotation(LookRotation({0.35f, -1.f, 0.5f}));
  sun.AddComponent<Light>();
}

// Start and end points for the two tutorial levels, paired by index: start[0] belongs to end[0].
// The yaw of a start point already faces its end. In level 1 the first guard starts at x -3 with
// yaw 90, looking along +x, and its end is 6 units that way at x 3; in level 2 the second has yaw
// 270 and goes from x 3 to -3.
std::vector<AiPlayer_Tutorial_Po> TutorialRoutes() {
  auto point = [](float x, float z, float yaw) { return ScenePoint{{x, 0.f, z}, Euler(0.f, yaw, 0.f)}; };
  AiPlayer_Tutorial_Po level1, level2;
  level1.start = {point(-3.f, 19.f, 90.f), point(3.5f, 23.5f, 0.f)};
  level1.end = {point(3.f, 19.f, 0.f), point(3.5f, 29.f, 0.f)};
  level2.start = {point(-4.f, 17.f, 0.f), point(3.f, 26.f, 270.f)};
  level2.end = {point(-4.f, 23.f, 0.f), point(-3.f, 26.f, 0.f)};
  return {level1, level2};
}

// One shared marker for the scene, created inactive; the controller gets a reference to it. Unlit,
// so its red stays the same in shadow.
GameObject& BuildRedSpot(Scene& scene) {
  GameObject& spot = scene.CreateObject("RedSpot");
  spot.SetReported(true);
  SurfaceMaterial m = kit::Plain(kit::colors::kDanger);
  m.unlit = true;
  kit::Visual(spot, "Arrow", kit::UnitSphere(), {0.f, 0.f, 0.f}, {0.6f, 0.6f, 0.6f}, m);
  spot.SetActive(false);
  return spot;
}

// A shower of gold stars thrown upwards above a killed guard.
constexpr ParticleBurstDef kKillBurst{.count = 40,
                                      .speedMin = 3.f,
                                      .speedMax = 7.f,
                                      .coneDegrees = 70.f,
                                      .lifetime = 0.7f,
                                      .size = 0.32f,
                                      .gravity = 9.f,
                                      .drag = 1.5f,
                                      .colorStart = {1.f, 0.95f, 0.5f, 1.f},
                                      .colorEnd = {1.f, 0.45f, 0.1f, 0.f},
                                      .blend = ParticleBlend::Additive};

PlayFeedback& BuildFeedback(Scene& scene, GameObject& rig) {
  GameObject& o = scene.CreateObject("PlayFeedback");
  PlayFeedback& feedback = o.AddComponent<PlayFeedback>();
  feedback.CameraRig = Ref<GameObject>(rig);
  GameObject& burst = scene.CreateObject("KillBurst", &o);
  // Particles spray along the forward axis; turning it by -90 degrees about x points it straight
  // up.
  burst.transform().SetLocalRotation(Euler(-90.f, 0.f, 0.f));
  feedback.KillBurst = Ref<ParticleSystem>(burst.AddComponent<ParticleSystem>(kKillBurst));
  return feedback;
}

// Expects the cover and the feedback to be built already. Objects in the scene are passed as Ref
// handles, while guards and level pieces are passed as templates to be built later.
void BuildGenerator(Scene& scene, GameObject& cover, PlayFeedback& feedback) {
  // An empty object, kept apart from the generator's own, that the generator receives as its
  // Level.
  GameObject& level = scene.CreateObject("Level");
  GameObject& o = scene.CreateObject("LevelGenerator");
  LevelGenerator& g = o.AddComponent<LevelGenerator>();
  NavMeshSurface& surface = o.AddComponent<NavMeshSurface>();
  // Monotone regions build the largest arenas well inside one frame; paths are funnelled all the same.
  surface.settings.regionMethod = NavRegionMethod::Monotone;
  // Every floor is flat, so the polygons' own heights are exact: height samples would only cost time.
  surface.settings.detailSampleDistance = 0.f;
  // Tiles of 48 cells (14.4 units) build on every core. Their borders add a quarter to a half to the work,
  // so one core alone is slower than with a single tile; their shorter polygons give shorter paths.
  surface.settings.tileSize = 48;
  surface.settings.buildThreads = 0;
  g.surface = Ref<NavMeshSurface>(surface);
  g.Level = Ref<GameObject>(level);
  g.SceneLoadingPanel = Ref<GameObject>(cover);
  g.Aiplayer_Prefab = MakeGuardTemplate();
  g.aiplayer_tutorial_po = TutorialRoutes();
  LevelPieces pieces = LevelPieces::Make();
  // These assignments copy lists of shared pointers, not the templates, so the pieces live on
  // after the local struct is gone.
  g.Obstacles = pieces.Obstacles;
  g.Box_G = pieces.Box_G;
  g.Box_Y = pieces.Box_Y;
  g.Others = pieces.Others;
  // Made once before the loop, so the player objects share a single aim.
  GameObject& aim = BuildTargetAim(scene);
  // Builds a player object for every skin, not just the chosen one. The list follows the order of
  // Skins(), so an index into one is valid for the other.
  for (const Skin& skin : Skins()) g.Players.emplace_back(BuildPlayerObject(scene, skin, aim, feedback));
}

}  // namespace

// Creation order follows the references: the rig comes before the controller and feedback that
// point to it, the feedback before the interface that fills in its vignette, and the interface
// before the generator that takes its cover.
void BuildPlayScene(Scene& scene) {
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  BuildLight(scene);
  GameObject& rig = BuildCameraRig(scene);
  AddSoundManager(scene.CreateObject("SoundManager"));
  scene.CreateObject("AiPlayer_Upgration").AddComponent<AiPlayer_Upgration>();
  GameObject& controllerObject = scene.CreateObject("GameController");
  GameController& controller = controllerObject.AddComponent<GameController>();
  controller.MainCamera = Ref<GameObject>(rig);
  controller.RedSpot = Ref<GameObject>(BuildRedSpot(scene));
  PlayFeedback& feedback = BuildFeedback(scene, rig);
  GameObject& cover = BuildPlayInterface(scene, controller, feedback);
  BuildGenerator(scene, cover, feedback);
}

}  // namespace ss
