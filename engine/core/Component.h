#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace ss {

class GameObject;
class Transform;

/// A behaviour attached to a scene object. Override only the callbacks you need: the engine calls a
/// component only for the per-frame callbacks it overrides.
///
/// Lifecycle, in the frame order of the loop:
///   Awake     once, when the object is first active (after the scene or template is wired); also for
///             disabled components
///   OnEnable  right after Awake when enabled, and every time it becomes enabled on an active object
///   Start     once, before the first Update, only while enabled; a component activated during a frame
///             starts in the next frame's start phase
///   FixedUpdate, Update, LateUpdate   every fixed step / frame while enabled and active
///   OnDisable when it stops being enabled and active
///   OnDestroy once, at the end of the frame in which it or its object was destroyed (after Awake only)
/// Sequences and delayed calls keep running while the component is disabled; deactivating or destroying
/// the object ends its sequences, and destroying it ends its delayed calls.
class Component : public Object {
 public:
  ~Component() override;

  /// The object this component is attached to.
  GameObject& gameObject() const { return *owner_; }
  /// The object's transform.
  Transform& transform() const;
  /// Whether the component is switched on (independent of the object's active flag).
  bool enabled() const { return enabled_; }
  /// Switches the component on or off, calling OnEnable or OnDisable when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Starts `sequence` under `name`; it runs at once up to its first wait.
  SequenceHandle StartSequence(const std::string& name, Sequence sequence);
  /// Stops every running instance of the sequence `name` of this component.
  void StopSequence(const std::string& name);
  /// Stops every sequence of this component; a sequence that calls this finishes its current step.
  void StopAllSequences();
  /// Number of running sequences named `name` of this component.
  int RunningSequences(const std::string& name) const;
  /// Calls `call` once after `delaySeconds` seconds of game time, under `name` [limit: >= 0 s].
  void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
  /// Cancels the pending delayed calls named `name`.
  void CancelInvoke(const std::string& name);
  /// Whether a delayed call named `name` is pending.
  bool IsInvoking(const std::string& name) const;

  /// Creation: once, when the object is first active.
  virtual void Awake() {}
  /// Every time the component becomes enabled on an active object.
  virtual void OnEnable() {}
  /// Once, before the first Update.
  virtual void Start() {}
  /// Every fixed step (0.02 s) while enabled and active.
  virtual void FixedUpdate() { callbacks_ &= ~kFixedUpdateBit; }
  /// Every frame while enabled and active.
  virtual void Update() { callbacks_ &= ~kUpdateBit; }
  /// Every frame after all Update calls, while enabled and active.
  virtual void LateUpdate() { callbacks_ &= ~kLateUpdateBit; }
  /// When it stops being enabled and active.
  virtual void OnDisable() {}
  /// Once, when it is removed at the end of a frame.
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  static constexpr uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyQueued_ = false;
  uint8_t callbacks_ = kFixedUpdateBit | kUpdateBit | kLateUpdateBit;
};

}  // namespace ss
