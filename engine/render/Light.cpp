/*
 * Defines the shadow mode that all lights share, initially hard shadows.
 */
#include "engine/render/Light.h"

namespace ss {

ShadowMode Light::shadows = ShadowMode::Hard;

}  // namespace ss
