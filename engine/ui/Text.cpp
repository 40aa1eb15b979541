/*
 * Holds a label's state and measures it lazily: setters that affect its size clear `measured_`,
 * and the next `preferredSize` call measures again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextMetrics.h"

namespace ss {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  measured_ = false;
}

void Text::SetFontSize(float size) {
  assert(size > 0.f);
  // Negated so that NaN, which fails every comparison, is refused too.
  if (!(size > 0.f)) {
    Log::Warn("Text on '" + gameObject().name() + "': font size must be positive; keeping " +
              std::to_string(fontSize_));
    return;
  }
  if (size == fontSize_) return;
  fontSize_ = size;
  measured_ = false;
}

void Text::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  measured_ = false;
}

Vec2 Text::preferredSize() const {
  if (!measured_) {
    preferredSize_ = TextMetrics::Measure(text_, fontSize_, bold_);
    measured_ = true;
  }
  return preferredSize_;
}

float Text::FittedFontSize(Vec2 box) const {
  if (!shrinkToFit_ || !(box.x > 0.f && box.y > 0.f)) return fontSize_;
  const Vec2 size = preferredSize();
  // The tighter axis wins: a 200 x 50 label at size 40 in a 100 x 40 box gives ratios 0.5 and 0.8,
  // so 20.
  float fit = 1.f;
  if (size.x > box.x) fit = box.x / size.x;
  if (size.y > box.y) fit = std::min(fit, box.y / size.y);
  return fontSize_ * fit;
}

}  // namespace ss
