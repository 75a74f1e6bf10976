#pragma once
// What a frame draws, in order, without drawing it: the scene walked and
// sorted, each sprite and label placed in screen pixels, what is off the
// screen or hidden under an opaque layer left out. No renderer here: the
// rasters come through a RasterSource, so any holder of them (the texture
// cache, a test's fake) can answer.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/render/raster_size.h"

namespace plat {

struct DrawRect {
    float x = 0, y = 0, w = 0, h = 0;
};
struct DrawPoint {
    float x = 0, y = 0;
};
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A raster as placing needs to know it. `texture` is the holder's own handle,
// passed through untouched to whoever draws the list.
struct RasterLayout {
    void* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;       // no transparent pixel: may be copied without blending
    bool trimmed = false;      // holds only the visible part of the raster, which is
    int offX = 0, offY = 0;    // at this offset in the whole raster
    int fullW = 0, fullH = 0;  // of fullW x fullH pixels
};

class RasterSource {
public:
    virtual ~RasterSource() = default;
    // A picture at w x h raster pixels, trimmed to its visible part when
    // `trim`; `visible` is what of it the screen shows (null: all of it).
    // Null when there is none (missing, or not made yet): a placeholder.
    virtual const RasterLayout* picture(const std::string& id, int w, int h, bool trim,
                                        const PixelRect* visible) = 0;
    // A label's text at `px` pixels with an outline of `outlinePx`, laid out
    // in a box of boxW x boxH pixels. Null: nothing to draw.
    virtual const RasterLayout* text(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH) = 0;
};

// A colour channel of 0..1 as a byte.
inline std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(eng::clamp01(v) * 255.f)); }

// Mirroring bits of a drawn item (the same values as SDL's).
constexpr int kFlipHorizontal = 1;
constexpr int kFlipVertical = 2;

struct DrawItem {
    enum class Kind {
        Fill,         // a rectangle in the colour: the sky colour, or a sprite with no picture
        Picture,      // a sprite's raster
        Placeholder,  // a sprite whose picture is not there
        Text,         // a label's raster
    };
    Kind kind = Kind::Fill;
    const eng::GameObject* object = nullptr;  // null for the sky colour
    void* texture = nullptr;                  // the RasterLayout's, for Picture and Text
    DrawRect dst;                             // screen pixels
    bool blend = true;                        // false: copied over what is there
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // Turned or mirrored: drawn through the turning copy, by `angle` degrees
    // clockwise about `pivot` (a point of dst; none: dst's centre).
    bool turned = false;
    float angle = 0;
    int flip = 0;
    bool hasPivot = false;
    DrawPoint pivot;
};

struct DrawListOptions {
    float pixelScale = 1;  // raster pixels per logical pixel
    std::uint8_t clearR = 0, clearG = 0, clearB = 0;
};

// Takes the items as they are made. A drawer that draws each one at once
// keeps the rasters' making and their drawing interleaved: a big raster's
// memory is given back while the next item is drawn, not while the next
// raster is made.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void add(const DrawItem& d) = 0;
};

// The frame at the engine's screen size (logical pixels), back to front. The
// world's sprites by sorting order, then tree order; the world's labels over
// them; the interface on top in tree order.
void buildDrawList(eng::Engine& e, RasterSource& rasters, const DrawListOptions& o, DrawSink& out);
// The same into a list (cleared first), to look at: a holder may let a
// texture go when a later item of the frame asks for the same picture.
void buildDrawList(eng::Engine& e, RasterSource& rasters, const DrawListOptions& o, std::vector<DrawItem>& out);

}  // namespace plat
