/*
 * Renders a label into a surface and builds the key that identifies the result. rasterText() lays
 * the text out first, then draws it line by line, outline below fill, using the font size and line
 * widths the layout returned. The caller owns the returned surface.
 */
#include "platform/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <sstream>

#include "platform/render/draw_list.h"

namespace plat {

std::string textStyleKey(const eng::TextLabel& l, int px, int ow, float boxW, float boxH) {
    // Colours enter as bytes and box sides as whole pixels, so boxes 100.2 and 100.4 wide share a
    // key. A new input that changes the pixels must be added here too, or labels that differ would
    // share a raster.
    std::ostringstream k;
    k << l.text << '\x1f' << px << ',' << ow << ',' << int(toByte(l.color.r)) << ',' << int(toByte(l.color.g))
      << ',' << int(toByte(l.color.b)) << ',' << int(toByte(l.outline.r)) << ',' << int(toByte(l.outline.g))
      << ',' << int(toByte(l.outline.b)) << ',' << static_cast<int>(l.align) << ',' << std::lround(boxW) << ','
      << std::lround(boxH) << ',' << l.bold;
    return k.str();
}

SDL_Surface* rasterText(Fonts& fonts, const eng::TextLabel& l, int px, int ow, float boxW, float boxH) {
    TextLayout lay = layoutText(fonts, l.text, boxW, boxH, px, l.bold, ow);
    if (lay.lines.empty() || lay.width <= 0) return nullptr;
    // The outline needs ow pixels on every side: a layout 100 wide with ow 3 gives a surface 106
    // wide.
    int W = lay.width + 2 * ow, H = lay.height + 2 * ow;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    // Transparent in the colour of the lowest layer, so that blended
    // glyph edges keep their colour instead of darkening.
    const eng::Color& base = ow > 0 ? l.outline : l.color;
    SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, toByte(base.r), toByte(base.g), toByte(base.b), 0));
    SDL_Color fill{toByte(l.color.r), toByte(l.color.g), toByte(l.color.b), 255};
    SDL_Color line{toByte(l.outline.r), toByte(l.outline.g), toByte(l.outline.b), 255};
    // The size is the layout's, not px, so that the glyphs match the widths measured for
    // alignment.
    TTF_Font* f = fonts.get(l.bold, lay.fontPx);
    TTF_Font* fo = ow > 0 ? fonts.get(l.bold, lay.fontPx, ow) : nullptr;
    for (std::size_t i = 0; i < lay.lines.size(); ++i) {
        // Nothing to render, but the line keeps its height, since y comes from the index.
        if (lay.lines[i].empty()) continue;
        int x = 0;
        // In a layout 100 wide, a line of 60 starts at 20 when centred and at 40 when
        // right-aligned.
        if (l.align == eng::TextAlign::Center) x = (lay.width - lay.widths[i]) / 2;
        if (l.align == eng::TextAlign::Right) x = lay.width - lay.widths[i];
        int y = static_cast<int>(i) * lay.lineHeight;
        if (fo) {
            if (SDL_Surface* so = TTF_RenderUTF8_Blended(fo, lay.lines[i].c_str(), line)) {
                SDL_Rect at{x, y, so->w, so->h};
                SDL_SetSurfaceBlendMode(so, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(so, nullptr, dst, &at);
                SDL_FreeSurface(so);
            }
        }
        if (f) {
            if (SDL_Surface* sf = TTF_RenderUTF8_Blended(f, lay.lines[i].c_str(), fill)) {
                // Outlined glyphs reach ow pixels further on each side, so the fill moves in by ow
                // to sit centred on them.
                SDL_Rect at{x + ow, y + ow, sf->w, sf->h};
                SDL_SetSurfaceBlendMode(sf, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(sf, nullptr, dst, &at);
                SDL_FreeSurface(sf);
            }
        }
    }
    return dst;
}

}  // namespace plat
