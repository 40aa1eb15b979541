#include "engine/prefs/Prefs.h"

#include "engine/core/ServiceLocator.h"

namespace ss {

// Every write is already committed, so a store left installed at exit needs no closing.
std::unique_ptr<PrefStore> Prefs::Install(std::unique_ptr<PrefStore> store) {
  return ServiceLocator<PrefStore>::Install(std::move(store));
}

PrefStore& Prefs::Current() { return ServiceLocator<PrefStore>::Get(PrefStore::OpenInMemory); }

}  // namespace ss
