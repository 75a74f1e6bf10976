#pragma once
// Fitting the game's portrait screen into a window of any shape: the largest
// uniform scale that fits, centred, with bars on the two spare sides. It is
// the same fit SDL_RenderSetLogicalSize applies, kept here so that touch
// positions and the rasterisation scale agree with what is on screen.

namespace plat {

struct Letterbox {
    float scale = 1;     // output pixels per logical pixel
    float x = 0, y = 0;  // top-left of the game area in output pixels
    float w = 0, h = 0;  // size of the game area in output pixels

    // Output pixel -> logical pixel (may fall outside the game area).
    float toLogicalX(float outX) const { return (outX - x) / scale; }
    float toLogicalY(float outY) const { return (outY - y) / scale; }
};

inline Letterbox fitLetterbox(int outW, int outH, int logicalW, int logicalH) {
    Letterbox lb;
    if (outW <= 0 || outH <= 0 || logicalW <= 0 || logicalH <= 0) return lb;
    float sx = static_cast<float>(outW) / static_cast<float>(logicalW);
    float sy = static_cast<float>(outH) / static_cast<float>(logicalH);
    lb.scale = sx < sy ? sx : sy;
    lb.w = static_cast<float>(logicalW) * lb.scale;
    lb.h = static_cast<float>(logicalH) * lb.scale;
    lb.x = (static_cast<float>(outW) - lb.w) / 2;
    lb.y = (static_cast<float>(outH) - lb.h) / 2;
    return lb;
}

}  // namespace plat
