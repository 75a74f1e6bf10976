/* Preloaded into a program (LD_PRELOAD) to end it right after its first
 * presented frame: the whole process's wall time is then "exec to first
 * frame", measured the same way for the game and for bare_sdl. It prints the
 * milliseconds from library load (about exec) to that present on stderr. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static struct timespec loaded;

__attribute__((constructor)) static void onLoad(void) { clock_gettime(CLOCK_MONOTONIC, &loaded); }

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double ms = (double)(now.tv_sec - loaded.tv_sec) * 1e3 + (double)(now.tv_nsec - loaded.tv_nsec) / 1e6;
    fprintf(stderr, "first frame presented %.1f ms after load\n", ms);
    fflush(stderr);
    _exit(0);
}
