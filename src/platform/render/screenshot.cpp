// A frame as a PNG, drawn by the same renderer as the window's.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/scene_renderer.h"

namespace plat {

bool saveScreenshot(eng::Engine& e, const std::string& pngPath, std::string* error) {
    // Always returns false, so one expression both reports the reason and yields the result; a
    // null error drops the text.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (e.screenWidth <= 0 || e.screenHeight <= 0) return fail("screen size is zero");
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, e.screenWidth, e.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return fail(std::string("cannot create a surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    if (!r) {
        SDL_FreeSurface(surf);
        return fail(std::string("cannot create a software renderer: ") + SDL_GetError());
    }
    bool ok = true;
    {
        // The inner block ends sr before SDL_DestroyRenderer: its caches destroy textures that
        // belong to r, so r must still exist then.
        SceneRenderer sr(r);
        std::string why;
        if (!sr.init(&why)) ok = fail(why);
        if (ok) {
            sr.draw(e);
            // SDL may batch draw commands; presenting flushes them, so the pixels are in surf
            // before it is saved.
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    if (ok && IMG_SavePNG(surf, pngPath.c_str()) != 0)
        ok = fail("cannot write " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace plat
