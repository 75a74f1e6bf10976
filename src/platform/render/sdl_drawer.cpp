/*
 * Turns draw items into SDL calls, one for each item. add() translates an item into a DrawCall,
 * appends it to the recording if one is set, and passes it to issue(), which needs only the
 * renderer and the call, so a recorded call replays the same way. Recorded calls hold bare texture
 * pointers and can be replayed only while those textures live.
 */
#include "platform/render/sdl_drawer.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

// add() copies the flip bits unchanged and issue() casts them to SDL_RendererFlip, so both sets of
// values must agree.
static_assert(kFlipHorizontal == SDL_FLIP_HORIZONTAL && kFlipVertical == SDL_FLIP_VERTICAL);

SdlDrawer::~SdlDrawer() {
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* SdlDrawer::placeholderTexture() {
    if (placeholder_) return placeholder_;
    // A magenta rounded rectangle: impossible to miss, never fatal.
    const int n = 64, rad = 14;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // dx and dy are the distances into the corner zones, 0 between 14 and 49. Pixel (0,0)
            // gives 14 and 14, and 392 exceeds 196, so it stays transparent; (5,4) gives 9 and 10,
            // and 181 is painted.
            int dx = std::max({rad - x, x - (n - 1 - rad), 0});
            int dy = std::max({rad - y, y - (n - 1 - rad), 0});
            if (dx * dx + dy * dy <= rad * rad)
                px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 0xff, 0x00, 0xff, 0xff);
        }
    // On failure the pointer stays null, so the next placeholder tries again.
    placeholder_ = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    return placeholder_;
}

void SdlDrawer::add(const DrawItem& d) {
    DrawCall c;
    c.dst = SDL_FRect{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
    c.blend = d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    c.r = d.r;
    c.g = d.g;
    c.b = d.b;
    c.a = d.a;
    switch (d.kind) {
        case DrawItem::Kind::Fill:
            break;
        case DrawItem::Kind::Picture:
        case DrawItem::Kind::Text:
            c.tex = static_cast<SDL_Texture*>(d.texture);
            break;
        case DrawItem::Kind::Placeholder:
            c.tex = placeholderTexture();
            // A null texture means a filled rectangle to issue(), so the item is dropped here,
            // neither recorded nor counted.
            if (!c.tex) return;
            break;
    }
    if (d.turned) {
        c.ex = true;
        c.angle = d.angle;
        c.flip = d.flip;
        c.hasCenter = d.hasPivot;
        c.center = SDL_FPoint{d.pivot.x, d.pivot.y};
    }
    if (record_) record_->push_back(c);
    issue(r_, c);
    // The sky colour is no sprite.
    if (d.kind == DrawItem::Kind::Text)
        counts_.labelsDrawn++;
    else if (d.object)
        counts_.spritesDrawn++;
    if (d.kind == DrawItem::Kind::Placeholder) counts_.placeholders++;
}

void SdlDrawer::issue(SDL_Renderer* r, const DrawCall& c) {
    if (!c.tex) {
        SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.blend));
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &c.dst);
        return;
    }
    // These settings stay on the texture, and one texture can serve several items, so all three
    // are set before each copy.
    SDL_SetTextureColorMod(c.tex, c.r, c.g, c.b);
    SDL_SetTextureBlendMode(c.tex, static_cast<SDL_BlendMode>(c.blend));
    SDL_SetTextureAlphaMod(c.tex, c.a);
    const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
    if (c.ex)
        SDL_RenderCopyExF(r, c.tex, src, &c.dst, c.angle, c.hasCenter ? &c.center : nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
    else
        SDL_RenderCopyF(r, c.tex, src, &c.dst);
}

}  // namespace plat
