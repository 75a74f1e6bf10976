#pragma once
// Finished rasters: how they are made from SVG text, kept in the cache folder
// (one file per picture content and asked size, or per text and font) and
// read back. Nothing here touches a renderer, so worker threads use it too.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace plat {

// A raster as the renderer draws it: ARGB pixels, opacity settled, a big
// layer trimmed to its visible box.
struct Raster {
    SDL_Surface* s = nullptr;  // whoever holds the Raster frees it
    bool opaque = false;
    bool trimmed = false;      // s holds only the visible part of the picture,
    int offX = 0, offY = 0;    // at this offset in the whole raster
    int fullW = 0, fullH = 0;  // of fullW x fullH pixels
    bool fromCache = false;    // read from the cache folder, not rasterised
    std::uint64_t content = 0;
    void release();
};

std::uint64_t contentHash(const std::string& svg);
std::string cacheFile(const std::string& dir, std::uint64_t content, int w, int h, bool trim);

// The picture at (pw, ph) as drawn; no surface if it cannot be rasterised.
Raster makeRaster(const std::string& svg, int pw, int ph, bool trim);

// Checks a cache file against what was asked and reads its pixels into the
// memory `dest` gives (or into a new surface); false, with the file removed,
// when it is stale or broken. The sizes and offsets go to `info`.
using RasterDest = void* (*)(void* ctx, int w, int h, int* pitch);
// With `visible`, an opaque raster is read only in its keptPart.
bool readRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& info,
                    RasterDest dest, void* ctx, const SDL_Rect* visible = nullptr);
bool readRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& out);
// A whole file or none (written aside, then renamed over).
void writeRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                     const Raster& r);

// What is kept of an opaque layer larger than the screen (a sky): the part
// of its w x h raster the screen shows now, `visible`, grown by a margin for
// the layer's own small movements; all of it when that is no smaller.
constexpr int kKeptMargin = 48;
SDL_Rect keptPart(const SDL_Rect& visible, int w, int h);

// Texts are kept as rasters too, named by what they look like: the label's
// text and style and the font files (their paths, sizes and dates).
std::uint64_t textHash(const std::string& style, const std::string& fontIdentity);
std::string textCacheFile(const std::string& dir, std::uint64_t hash);
constexpr int kTextAsk = -1;  // the asked size a text's file carries

// What the first frame used, so that the next launch can read it while the
// window opens: one line a raster, "s TRIM W H ID" or "t HASH".
struct FirstFrameItem {
    bool text = false;
    std::string id;  // a picture's id (letters, digits, '_' and '-')
    int w = 0, h = 0;
    bool trim = false;
    std::uint64_t hash = 0;  // a text's
};
std::string firstFrameFile(const std::string& dir);
std::vector<FirstFrameItem> readFirstFrame(const std::string& dir);
void writeFirstFrame(const std::string& dir, const std::vector<FirstFrameItem>& items);

}  // namespace plat
