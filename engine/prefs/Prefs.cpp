#include "engine/prefs/Prefs.h"

namespace ss {

namespace {

// Never destroyed: a scene still loaded at exit may save from its components' teardown. Every write is
// already committed, so the store needs no closing.
std::unique_ptr<PrefStore>& Installed() {
  static auto* store = new std::unique_ptr<PrefStore>;
  return *store;
}

}  // namespace

std::unique_ptr<PrefStore> Prefs::Install(std::unique_ptr<PrefStore> store) {
  Installed().swap(store);
  return store;
}

PrefStore& Prefs::Current() {
  std::unique_ptr<PrefStore>& store = Installed();
  if (!store) store = PrefStore::OpenInMemory();
  return *store;
}

}  // namespace ss
