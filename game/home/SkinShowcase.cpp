#include "game/home/SkinShowcase.h"

#include "engine/core/Time.h"
#include "game/state/Global_Variable.h"

namespace ss {

void SkinShowcase::Start() { Show(Global_Variable::SkinInUse()); }

void SkinShowcase::Update() {
  const int wanted = Global_Variable::SkinInUse();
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
