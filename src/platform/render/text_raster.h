#pragma once
// A label's text as a raster: laid out in its box with the interface font,
// outline under fill, on a transparent ground of the text's own colour.
#include <string>

#include "engine/engine.h"
#include "platform/render/fonts.h"

struct SDL_Surface;

namespace plat {

// What the raster of a label looks like, as a key: the same key, the same pixels.
std::string textStyleKey(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH);

// The label at `px` pixels with an outline of `outlinePx`, in a box of
// boxW x boxH pixels (ARGB); null when nothing of it shows.
SDL_Surface* rasterText(Fonts& fonts, const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH);

}  // namespace plat
