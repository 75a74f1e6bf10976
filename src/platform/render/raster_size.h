#pragma once
// The raster sizes pictures are asked at: a picture drawn at its own size is
// rasterised to the pixel, one whose scale is animated in coarse steps, so
// that a picture that is slowly growing is not rasterised again every frame.
#include <algorithm>
#include <cmath>

namespace plat {

// The largest raster side; larger asks are drawn stretched.
constexpr int kMaxRaster = 4096;

// Rounds a drawn pixel size up to the size it is rasterised at.
inline int rasterSize(float px) {
    if (!(px > 0)) return 1;
    int p = static_cast<int>(std::ceil(px - 1e-3f));
    if (p <= 16) return std::max(1, p);
    // Steps of about 1/16 of the size: at most ~6% larger than drawn.
    int step = 1;
    while (step * 32 <= p) step *= 2;
    p = (p + step - 1) / step * step;
    return std::min(p, kMaxRaster);
}

// One side of the raster for `px` drawn raster pixels: to the pixel at the
// picture's own size, in steps while it is `scaled`.
inline int rasterSide(float px, bool scaled) {
    return scaled ? rasterSize(px) : std::max(1, static_cast<int>(std::lround(px)));
}

}  // namespace plat
