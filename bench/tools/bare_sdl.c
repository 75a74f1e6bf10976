/* The reference for the game's window figures: bare SDL2 on the same set-up
 * (software renderer presenting to the window surface, as the game asks for),
 * a window, a renderer, clear, present; optionally N textured quads.
 *   bare_sdl [FRAMES [QUADS [SIZE]]]   defaults 300 frames, 0 quads, 64 px
 * Prints the CPU time per frame after the first. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double cpuSeconds(void) {
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 300;
    int quads = argc > 2 ? atoi(argv[2]) : 0;
    int size = argc > 3 ? atoi(argv[3]) : 64;
    if (frames < 1 || quads < 0 || size < 1 || size > 4096) {
        fprintf(stderr, "usage: bare_sdl [FRAMES [QUADS [SIZE]]]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
    if (!r) {
        fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* t = NULL;
    if (quads > 0) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        Uint32* px = (Uint32*)s->pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int dx = 2 * x - size, dy = 2 * y - size;  /* a disc with a soft edge */
                int a = dx * dx + dy * dy < size * size ? 255 : 0;
                px[y * (s->pitch / 4) + x] = ((Uint32)a << 24) | 0xffc020u;
            }
        t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    double cpuAtFirst = 0;
    for (int f = 1; f <= frames; ++f) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) f = frames;
        SDL_SetRenderDrawColor(r, 0x8e, 0xd1, 0xf5, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < quads; ++i) {
            SDL_Rect d = {(i * 37 + f) % (540 - size), (i * 53) % (960 - size), size, size};
            SDL_RenderCopy(r, t, NULL, &d);
        }
        SDL_RenderPresent(r);
        if (f == 1) cpuAtFirst = cpuSeconds();
        SDL_Delay(16);
    }
    if (frames > 1) printf("%d frames, %.3f ms CPU a frame after the first\n", frames, (cpuSeconds() - cpuAtFirst) * 1000.0 / (frames - 1));
    if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
