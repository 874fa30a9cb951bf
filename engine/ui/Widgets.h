#pragma once
// Widget data, drawn by the window back end's UI renderer: images, fill images and texts. Plain
// copyable components on nodes that also carry a RectTransform.
#include <string>

#include "engine/Component.h"
#include "engine/model/Color.h"

namespace unpark {

class UIImage : public CopyableComponent<UIImage> {
 public:
  std::string sprite;  // sprite name ("gameres/common/coins", or "atlas:frame"); "" = plain colour
  Color color{};       // tint, multiplied with the sprite
  float alpha = 1;     // extra opacity for fades, multiplied with color.a
  bool nativeSize = false;    // size the rect to the sprite's pixels when the sprite is set
  bool raycastTarget = true;  // takes pointer hits
  // Above 0, only the sprite's pixels at least this opaque take hits (UIHitTest's alpha sampler);
  // a sprite whose pixels cannot be read takes them on its whole rect.
  float alphaHitThreshold = 0;
  bool preserveAspect = false;
  std::string TypeName() const override { return "UIImage"; }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// An image drawn only up to `amount` of its area: horizontal from the left (origin 0) or right (1),
// vertical from the bottom (0) or top (1), radial from the top (origin 0..3 = bottom, right, top,
// left) clockwise unless `clockwise` is off.
class UIFillImage final : public CopyableComponent<UIFillImage, UIImage> {
 public:
  FillMethod method = FillMethod::Horizontal;
  int origin = 0;
  float amount = 1;  // 0..1
  bool clockwise = true;
  void SetAmount(float a) { amount = a < 0 ? 0 : (a > 1 ? 1 : a); }
  std::string TypeName() const override { return "UIFillImage"; }
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UIText final : public CopyableComponent<UIText> {
 public:
  std::string text;  // UTF-8
  float fontSize = 36;
  Color color{};
  float alpha = 1;
  TextAlign align = TextAlign::Center;
  bool wrap = false;   // break lines at the rect's width
  bool bold = false;
  bool raycastTarget = false;
  std::string TypeName() const override { return "UIText"; }
};

}  // namespace unpark
