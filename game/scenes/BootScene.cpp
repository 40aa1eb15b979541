/*
 * Builds the opening scene: a camera, a canvas with the logo, and the objects that run the splash,
 * the level download and the ads. BuildLogo returns the logo's root so that BuildBootScene can
 * give its CanvasGroup to Splash_Controller.
 */
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/AdManagerObject.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/DownloadLevels.h"
#include "game/shell/SceneKit.h"
#include "game/shell/Splash_Controller.h"

namespace ss {
namespace {

using kit::AddImage;
using kit::AddText;
using kit::UiFill;
using kit::UiObject;
namespace colors = kit::colors;

// Shared by the camera's clear colour, the backdrop and the pupil, so the three stay the same
// shade.
constexpr Vec4 kNight{0.05f, 0.06f, 0.10f, 1.f};

// The emblem: a watchful eye inside a gold ring, the game's name under it.
GameObject& BuildLogo(GameObject& canvas) {
  GameObject& logo = UiObject(canvas, "Logo", {0.5f, 0.56f}, {0.5f, 0.56f}, {0, 0}, {1000, 1000});
  logo.SetReported(true);
  // The logo starts invisible, and this one group governs the opacity of everything beneath it.
  // Splash_Controller receives the group below.
  logo.AddComponent<CanvasGroup>().SetAlpha(0.f);
  AddImage(UiObject(logo, "Glow", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {900, 900}), {0.2f, 0.45f, 0.95f, 0.5f},
           "soft");
  GameObject& emblem = UiObject(logo, "Emblem", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {440, 440});
  AddImage(emblem, colors::kAccent, "ring");
  AddImage(UiObject(emblem, "Disc", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {350, 350}),
           {0.09f, 0.11f, 0.18f, 1.f}, "circle");
  // The "circle" image in a 250 by 120 box comes out as a wide ellipse, the shape of an eye. The
  // iris, 104 across, fits inside its height of 120.
  GameObject& eye = UiObject(emblem, "Eye", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 120});
  AddImage(eye, {0.92f, 0.94f, 1.f, 1.f}, "circle");
  AddImage(UiObject(eye, "Iris", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {104, 104}), {0.f, 0.6f, 1.f, 1.f},
           "circle");
  AddImage(UiObject(eye, "Pupil", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48}), kNight, "circle");
  AddText(UiObject(logo, "Title", {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {1000, 150}), "SHADOWSTEP", 118,
          colors::kAccent, true);
  AddText(UiObject(logo, "Tagline", {0.5f, 0.08f}, {0.5f, 0.08f}, {0, 0}, {1000, 90}), "unseen. unheard.", 54,
          {0.75f, 0.8f, 0.9f, 1.f});
  return logo;
}

}  // namespace

void BuildBootScene(Scene& scene) {
  GameObject& cam = scene.CreateObject("MainCamera");
  cam.SetReported(true);
  cam.AddComponent<Camera>().clearColor = kNight;
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 0);
  // The backdrop fills the canvas, so it is kept out of raycasts and takes no taps.
  AddImage(UiFill(canvas, "Background"), kNight).SetRaycastTarget(false);
  GameObject& logo = BuildLogo(canvas);
  // BuildLogo always adds a CanvasGroup to the object it returns, so this lookup finds one.
  scene.CreateObject("Splash").AddComponent<Splash_Controller>().logo = logo.GetComponent<CanvasGroup>();
  scene.CreateObject("DownloadLevels").AddComponent<DownloadLevels>();
  // Building this scene again in the same run adds no second manager while the first is alive.
  AddAdManager(scene);
}

}  // namespace ss
