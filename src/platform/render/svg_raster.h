#pragma once
// Pictures from SVG text: rasterised at a size, their opacity settled and
// their visible box found, so the renderer can copy opaque layers and trim
// transparent margins.
#include <SDL.h>

#include <string>

#include "platform/render/raster_size.h"

namespace plat {

// A picture at (w, h) raster pixels, for pictures the scene will draw
// later; the size comes from the picture's own aspect as in drawing.
SDL_Surface* rasterPicture(const std::string& svg, int w, int h);
// The picture at w x h pixels, or null.
SDL_Surface* rasterise(const std::string& svg, int w, int h);
// A number attribute of the root <svg> element in plain pixels, or 0.
float rootAttribute(const std::string& svg, const char* name);
// Opacity of a raster, decided from the picture: a picture whose every pixel
// is opaque except a partly covered last row or column (the raster's size is
// rounded up) is opaque, and those edge pixels are made so.
bool settleOpacity(SDL_Surface* s);
// The smallest rectangle holding every pixel that is not fully transparent.
SDL_Rect visibleBox(SDL_Surface* s);

}  // namespace plat
