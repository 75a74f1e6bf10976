/* Preloaded into a program (LD_PRELOAD) to end it right after its first
 * presented frame: the whole process's wall time is then "exec to first
 * frame", measured the same way for the game and for bare_sdl. It prints the
 * milliseconds from library load (about exec) to that present on stderr,
 * and the process's peak resident memory (VmHWM: this program's own, not that
 * of whatever started it). PRESENTS=N ends it after the Nth present instead
 * (peak memory of a while). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static struct timespec loaded;

__attribute__((constructor)) static void onLoad(void) { clock_gettime(CLOCK_MONOTONIC, &loaded); }

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    static long count = 0, last = 0;
    if (last == 0) {
        const char* n = getenv("PRESENTS");
        last = n ? strtol(n, NULL, 10) : 1;
        if (last < 1) last = 1;
    }
    if (++count < last) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double ms = (double)(now.tv_sec - loaded.tv_sec) * 1e3 + (double)(now.tv_nsec - loaded.tv_nsec) / 1e6;
    long peakKb = -1;
    FILE* st = fopen("/proc/self/status", "r");
    if (st) {
        char line[256];
        while (fgets(line, sizeof line, st))
            if (strncmp(line, "VmHWM:", 6) == 0) peakKb = strtol(line + 6, NULL, 10);
        fclose(st);
    }
    fprintf(stderr, "frame %ld presented %.1f ms after load, peak %ld KiB\n", count, ms, peakKb);
    fflush(stderr);
    _exit(0);
}
