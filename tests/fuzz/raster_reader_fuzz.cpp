// Fuzz target for the raster cache's readers: any bytes in a cache file or
// in first-frame.list must be refused or read, never crash; a raster read
// has a layout that fits inside its whole picture, and what is read from
// the list is only well-formed entries.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/render/raster_cache.h"
#include "platform/render/raster_size.h"

namespace {

const std::string& scratch() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("cumulo_raster_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

void put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
}

std::int32_t at(const std::uint8_t* data, std::size_t size, std::size_t off) {
    std::int32_t v = 0;
    if (off + sizeof v <= size) std::memcpy(&v, data + off, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = scratch() + "/x.raster";
    // Asked as the header says, so that the fuzzer gets past the name's own
    // fields (content, asked size) to the layout and the pixels.
    std::uint64_t content = 0;
    if (size >= 16) std::memcpy(&content, data + 8, sizeof content);
    const int askW = at(data, size, 16), askH = at(data, size, 20);
    const bool trim = at(data, size, 24) == 1;
    for (int pass = 0; pass < 2; ++pass) {
        put(file, data, size);
        plat::Raster r;
        bool ok = false;
        if (pass == 0) {
            ok = plat::readRasterFile(file, content, askW, askH, trim, r);
        } else {
            // Read into a part only, as an opaque layer larger than the screen is.
            const SDL_Rect visible{17, 9, 64, 48};
            auto dest = [](void* ctx, int w, int h, int* pitch) -> void* {
                auto* x = static_cast<plat::Raster*>(ctx);
                x->s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
                if (!x->s) return nullptr;
                *pitch = x->s->pitch;
                return x->s->pixels;
            };
            ok = plat::readRasterFile(file, content, askW, askH, trim, r, dest, &r, &visible);
        }
        if (ok) {
            if (!r.s || r.s->w <= 0 || r.s->h <= 0) __builtin_trap();
            if (r.fullW > plat::kMaxRaster || r.fullH > plat::kMaxRaster) __builtin_trap();
            if (r.offX < 0 || r.offY < 0 || r.offX + r.s->w > r.fullW || r.offY + r.s->h > r.fullH)
                __builtin_trap();
            if (!r.trimmed && (r.s->w != r.fullW || r.s->h != r.fullH)) __builtin_trap();
        } else if (r.s && pass == 0) {
            __builtin_trap();  // a refusal hands out no pixels
        }
        r.release();
        std::remove(file.c_str());
    }

    put(plat::firstFrameFile(scratch()), data, size);
    for (const plat::FirstFrameItem& it : plat::readFirstFrame(scratch())) {
        if (it.text) continue;
        if (it.id.empty() || it.id.size() > 64 || it.id.find_first_of("/.") != std::string::npos)
            __builtin_trap();
        if (it.w <= 0 || it.h <= 0 || it.w > plat::kMaxRaster || it.h > plat::kMaxRaster) __builtin_trap();
    }
    return 0;
}
