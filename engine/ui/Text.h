#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiGraphic.h"

namespace ss {

/// Horizontal placement of a text label inside its rect (the renderer centres it vertically).
enum class TextAlign { Left, Center, Right };

/// A text label drawn inside its object's rect. Lets presses through by default.
class Text : public UiGraphic {
 public:
  /// An empty white label, 40 reference pixels high, centred, regular weight.
  Text() : UiGraphic(Kind::Text, false) {}

  /// The text exactly as set (UTF-8; '\n' breaks lines).
  const std::string& text() const { return text_; }
  /// Sets the text.
  void SetText(std::string text);
  /// Font size in reference pixels; default 40.
  float fontSize() const { return fontSize_; }
  /// Sets the font size in reference pixels [limit: > 0].
  void SetFontSize(float size);
  /// Horizontal alignment; default Center.
  TextAlign alignment() const { return alignment_; }
  /// Sets the horizontal alignment.
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
  /// Whether the bold face is used; default false.
  bool bold() const { return bold_; }
  /// Switches the bold face.
  void SetBold(bool bold);

  /// Whether the text shrinks below fontSize where it would overflow its rect; default false.
  bool shrinkToFit() const { return shrinkToFit_; }
  /// Lets the text shrink to fit its rect (true) or keeps fontSize and lets it overflow (false).
  void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }

  /// Width and height the text takes, in reference pixels; measured once per change of text, size or weight.
  Vec2 preferredSize() const;
  /// The font size drawn in a rect of `box` reference pixels: fontSize, or with shrinkToFit the largest
  /// size up to fontSize at which the text fits the box both ways (fontSize when the box has no area).
  float FittedFontSize(Vec2 box) const;

 private:
  std::string text_;
  float fontSize_ = 40.f;
  TextAlign alignment_ = TextAlign::Center;
  bool bold_ = false;
  bool shrinkToFit_ = false;
  mutable bool measured_ = false;
  mutable Vec2 preferredSize_{0.f};
};

}  // namespace ss
