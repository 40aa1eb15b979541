/*
 * Guards access to a line's points: a bad index asserts, and where asserts are compiled out a
 * write is dropped and a read gives the origin.
 */
#include "engine/render/LineRenderer.h"

#include <cassert>

namespace ss {

void LineRenderer::SetPosition(int index, const Vec3& p) {
  assert(index >= 0 && index < positionCount());
  if (index >= 0 && index < positionCount()) positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  assert(index >= 0 && index < positionCount());
  return index >= 0 && index < positionCount() ? positions_[index] : Vec3(0.f);
}

}  // namespace ss
