/*
 * Tracks a component's enabled state and passes its sequence and delayed-call requests to the
 * scene's sequence runner, with the component itself as the key, so equal names on different
 * components stay apart. Nearly everything goes through owner_, which is null until
 * GameObject::Attach sets it, so these methods cannot be used in a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ss {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or on an inactive object, only the flag changes and no callback runs here.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled)
    OnEnable();
  else
    OnDisable();
}

SequenceHandle Component::StartSequence(const std::string& name, Sequence sequence) {
  if (!owner_->activeInHierarchy() || owner_->destroyed()) {
    Log::Warn("sequence \"" + name + "\" not started: its object \"" + owner_->name() +
              "\" is inactive or destroyed; start it once the object is active");
    return {};
  }
  return owner_->scene().sequences().Start(*this, name, std::move(sequence));
}

void Component::StopSequence(const std::string& name) { owner_->scene().sequences().Stop(*this, &name); }

// A null name selects every sequence of this component.
void Component::StopAllSequences() { owner_->scene().sequences().Stop(*this, nullptr); }

int Component::RunningSequences(const std::string& name) const {
  return owner_->scene().sequences().Count(*this, name);
}

void Component::Invoke(const std::string& name, double delaySeconds, std::function<void()> call) {
  // A negative delay counts as zero: -0.5 becomes 0.
  owner_->scene().sequences().Invoke(*this, name, delaySeconds < 0 ? 0 : delaySeconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
  owner_->scene().sequences().CancelInvoke(*this, &name);
}

bool Component::IsInvoking(const std::string& name) const {
  return owner_->scene().sequences().IsInvoking(*this, name);
}

}  // namespace ss
