#include "engine/prefs/Prefs.h"

namespace ss {

namespace {

std::unique_ptr<PrefStore>& Installed() {
  static std::unique_ptr<PrefStore> store;
  return store;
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
