/*
 * Keeps named values in two ordered maps. Both setters go through Store and both getters through
 * Lookup, so reading an unset name gives zero or false without creating it.
 */
#include "engine/anim/AnimParameters.h"

namespace ss {

namespace {

template <typename Map>
typename Map::mapped_type Lookup(const Map& map, std::string_view name) {
  const auto found = map.find(name);
  return found != map.end() ? found->second : typename Map::mapped_type{};
}

template <typename Map>
void Store(Map& map, std::string_view name, typename Map::mapped_type value) {
  // Searching by view first means a std::string is built only for new names.
  if (const auto found = map.find(name); found != map.end()) {
    found->second = value;
  } else {
    map.emplace(std::string(name), value);
  }
}

}  // namespace

void AnimParameters::SetFloat(std::string_view name, float value) { Store(floats_, name, value); }

float AnimParameters::GetFloat(std::string_view name) const { return Lookup(floats_, name); }

void AnimParameters::SetBool(std::string_view name, bool value) { Store(bools_, name, value); }

bool AnimParameters::GetBool(std::string_view name) const { return Lookup(bools_, name); }

}  // namespace ss
