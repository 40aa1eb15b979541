#pragma once
#include <memory>
#include <utility>

namespace ss {

/// The one installed service of kind T (a client, a store, a back end), reached from anywhere through
/// its module's static calls. While none is installed, the first use installs the module's default: a
/// fresh client, an in-memory store, a null back end. Main thread only.
template <class T>
class ServiceLocator {
 public:
  /// The installed service; when none is, `makeDefault()` (a std::unique_ptr<T>) is installed first.
  template <class MakeDefault>
  static T& Get(MakeDefault&& makeDefault) {
    std::unique_ptr<T>& slot = Slot();
    if (!slot) slot = std::forward<MakeDefault>(makeDefault)();
    return *slot;
  }
  /// Makes `service` the installed one, taking ownership; null removes it. Returns the one it replaces.
  static std::unique_ptr<T> Install(std::unique_ptr<T> service) {
    Slot().swap(service);
    return service;
  }

 private:
  // Never destroyed: an object torn down at exit (a scene still loaded) may still reach its service.
  static std::unique_ptr<T>& Slot() {
    static auto* slot = new std::unique_ptr<T>;
    return *slot;
  }
};

}  // namespace ss
