#pragma once
// The pictures and interface shapes the game paints for itself, at the pixel size they are shown,
// so they stay sharp at any window size.
#include <cstdint>
#include <string>

#include "platform/core/ui.h"
#include "platform/soft/surface.h"

namespace plat::soft {

class Fonts;
struct Rgba;

// A painted picture in up to three layers, each (w + 2 pad) × (h + 2 pad) pixels: `under`
// (shadows) and `over` (edges, highlights) keep their own colours, `body` is a grey shape meant
// to be tinted. Layers that a picture does not need are empty.
struct Art {
  Surface under, body, over;
  int pad = 0;
  bool tinted = false;  // the body already holds the tint it was asked for
};

// World pictures: "face:0".."face:51", "back", "felt", "cup", "loss", "other", "turn".
// unit is the number of pixels per world unit at the size shown. Unknown names paint nothing.
Art paint_picture(const std::string& name, int w, int h, float unit, Fonts& fonts, const PictureStyle& style = {});
bool is_picture(const std::string& name);
// The part of a style that a picture's pixels depend on, as a number: pictures painted for two
// styles with the same number are the same.
int style_key(const std::string& name, const PictureStyle& style);
// The largest side a picture is painted at; the cloth is smooth enough to be stretched.
int largest_side(const std::string& name);
// The margin a card's picture carries for its shadow, in world units at its scale.
inline constexpr float kCardShadowMargin = 0.05f;

// The cloth, opaque, as 0xAARRGGBB words (`pitch` bytes a row), for painting it straight into
// where it is shown.
void paint_felt(std::uint32_t* pixels, int pitch, int w, int h);
// Only the part (part_x, part_y, part_w, part_h) of a cloth w × h, the same pixels as painting it
// whole; `pixels` holds the part's first pixel.
void paint_felt_part(std::uint32_t* pixels, int pitch, int w, int h, int part_x, int part_y, int part_w, int part_h);

// Interface shapes: "panel", "button", "bar", and the controls' own parts "@knob", "@box",
// "@tick", "@field", "@arrow", "@list".
// With `one_piece`, a shape may come as one picture: every layer laid into the body, whose own
// colours are multiplied by that tint first (and `tinted` is set). The panel does, as large as a
// dialog: it then never holds more than one picture while it is painted.
Art paint_shape(const std::string& name, int w, int h, float unit, const Rgba* one_piece = nullptr);
bool is_shape(const std::string& name);

// The game's icon: a spade on a small white card, size × size pixels.
Surface paint_icon(int size, Fonts& fonts);

}  // namespace plat::soft
