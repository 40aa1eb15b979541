#include "game/menus/SkinShowcase.h"

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

namespace ss {

void SkinShowcase::Start() { Show(Prefs::GetInt("Player", 0)); }

void SkinShowcase::Update() {
  const int wanted = Prefs::GetInt("Player", 0);
  if (wanted != shown_) Show(wanted);
  transform().SetLocalRotation(transform().localRotation() * Euler(0.f, turnSpeed * Time::deltaTime(), 0.f));
}

void SkinShowcase::Show(int skin) {
  // A saved number without a figure shows skin 0, as the level build does.
  const bool known = skin >= 0 && skin < static_cast<int>(Figures.size());
  shown_ = skin;
  for (size_t i = 0; i < Figures.size(); ++i)
    if (Figures[i]) Figures[i]->SetActive(static_cast<int>(i) == (known ? skin : 0));
}

}  // namespace ss
