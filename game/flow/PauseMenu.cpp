/*
 * Uses the pause panel's active flag as the pause state: Update reads it to choose between Pause
 * and Resume, and Resume, Home and OnDestroy each let game time run again.
 */
#include "game/flow/PauseMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"
#include "game/shell/SoundManager.h"

namespace ss {
namespace {

// An unassigned panel counts as hidden.
bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }

// Pausing belongs to play: not before the level opens, not after it ends, not over another panel.
bool MayPause() {
  const GameController* game = GameController::Instance.get();
  return game && game->_gameStart && !game->_gameOver && !Shown(game->GameCompletePanel) &&
         !Shown(game->GameFailPanel) && !Shown(game->RatePanel);
}

void Click() { SoundManager::Play_Click(); }

}  // namespace

bool PauseMenu::paused() const { return Shown(PausePanel); }

void PauseMenu::Pause() {
  // Without a panel, time must not stop: paused() would stay false and the back key could never
  // resume.
  if (!PausePanel || !MayPause()) return;
  PausePanel->SetActive(true);
  Time::SetPaused(true);
}

void PauseMenu::Resume() {
  Click();
  if (PausePanel) PausePanel->SetActive(false);
  Time::SetPaused(false);
}

void PauseMenu::Home() {
  Time::SetPaused(false);
  // No click here, since NoThanks plays it.
  if (GameController* game = GameController::Instance.get()) game->NoThanks();
}

void PauseMenu::Update() {
  if (!Input::GetBackDown()) return;
  if (paused())
    Resume();
  else
    Pause();
}

void PauseMenu::OnDestroy() { Time::SetPaused(false); }

}  // namespace ss
