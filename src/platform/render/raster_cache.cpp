#include "platform/render/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/resources.h"
#include "platform/render/svg_raster.h"

namespace plat {

namespace {

// ---- the raster cache on disk ---------------------------------------------
// One file per picture content and asked size, holding the finished raster
// (opacity settled, margins trimmed): a header, then the ARGB pixels row by
// row. A file that does not match in every field, whose layout does not fit
// the asked size, or whose bytes (header and pixels) do not add up to the
// header's sum, is removed and the picture rasterised again.
struct RasterHeader {
    char magic[8];
    std::uint64_t content;  // hash of the SVG text and the rasteriser's version
    std::int32_t askW, askH, trim;
    std::int32_t w, h, fullW, fullH, offX, offY, opaque, trimmed;
    std::uint64_t sum;  // of the whole file, this field taken as 0
};
static_assert(sizeof(RasterHeader) == 72, "the header is written as it is laid out");
constexpr char kRasterMagic[8] = {'C', 'U', 'M', 'R', 'A', 'S', '3', '\0'};

std::uint64_t fnv(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The analyzer loses track of the bytes of an initialised int array here.
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
    return h;
}

// Fletcher-style sums over the rows: cheap enough for every load.
struct PixelSum {
    std::uint64_t a = 1, b = 0;
    void add(const Uint32* row, int w) {
        for (int x = 0; x < w; ++x) {
            a += row[x];
            b += a;
        }
    }
    std::uint64_t value() const { return a ^ (b * 0x9E3779B97F4A7C15ull); }
};

// The file's sum: the pixels' sums folded with every header byte, so that a
// changed offset or size is caught like a changed pixel.
std::uint64_t fileSum(RasterHeader hd, const PixelSum& pixels) {
    hd.sum = 0;
    return fnv(&hd, sizeof hd, pixels.value());
}

// Whether a header can describe the raster of a picture asked at askW x askH
// (a text's: of any size up to the largest): the visible part inside the
// whole, a trim only where one was asked and only of a see-through picture,
// and no larger than the rasteriser makes for that ask (it covers the asked
// box at most four times over).
bool fitsAsk(const RasterHeader& hd, int askW, int askH, bool trim) {
    auto flag = [](std::int32_t v) { return v == 0 || v == 1; };
    if (!flag(hd.opaque) || !flag(hd.trimmed) || hd.trim != (trim ? 1 : 0)) return false;
    if (hd.w <= 0 || hd.h <= 0 || hd.fullW <= 0 || hd.fullH <= 0 || hd.fullW > kMaxRaster ||
        hd.fullH > kMaxRaster)
        return false;
    if (hd.trimmed) {
        if (!trim || hd.opaque || hd.offX < 0 || hd.offY < 0 || hd.w > hd.fullW - hd.offX ||
            hd.h > hd.fullH - hd.offY || (hd.w == hd.fullW && hd.h == hd.fullH))
            return false;
    } else if (hd.offX != 0 || hd.offY != 0 || hd.w != hd.fullW || hd.h != hd.fullH) {
        return false;
    }
    if (askW == kTextAsk && askH == kTextAsk) return !trim;
    if (askW <= 0 || askH <= 0) return false;
    return hd.fullW <= 4 * std::int64_t{askW} + 4 && hd.fullH <= 4 * std::int64_t{askH} + 4;
}

// Opens a file of the cache folder for reading: never through a link, never
// waiting on a FIFO or a device (refused: only a regular file is ours).
int openCacheFile(const std::string& path, off_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;  // there, but not a file
        return -1;
    }
    size = st.st_size;
    return fd;
}

bool readAll(int fd, void* to, std::size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// A file of the cache folder made whole or not at all: written under
// PATH.tmp, then renamed over PATH. The temporary is created afresh, never
// opened through a link: whatever is at its name (a stale one, a planted
// link) is unlinked first, and if something is there again the write is
// given up.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)), tmp_(path_ + ".tmp") {
        ::unlink(tmp_.c_str());
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    ~TempFile() {
        if (fd_ < 0) return;
        ::close(fd_);
        ::unlink(tmp_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool write(const void* data, std::size_t n) {
        const auto* p = static_cast<const char*>(data);
        while (ok() && n > 0) {
            const ssize_t w = ::write(fd_, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                failed_ = true;
                break;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return ok();
    }
    bool ok() const { return fd_ >= 0 && !failed_; }
    void commit() {
        if (!ok()) return;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!closed || std::rename(tmp_.c_str(), path_.c_str()) != 0) ::unlink(tmp_.c_str());
    }

private:
    std::string path_, tmp_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace

std::uint64_t contentHash(const std::string& svg) {
    const SDL_version* v = IMG_Linked_Version();
    int ver[3] = {v ? v->major : 0, v ? v->minor : 0, v ? v->patch : 0};
    return fnv(ver, sizeof ver, fnv(svg.data(), svg.size()));
}

std::string cacheFile(const std::string& dir, std::uint64_t content, int w, int h, bool trim) {
    char name[80];
    std::snprintf(name, sizeof name, "/%016llx-%dx%d%s.raster", static_cast<unsigned long long>(content), w, h,
                  trim ? "t" : "");
    return dir + name;
}

void Raster::release() {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

Raster makeRaster(const std::string& svg, int pw, int ph, bool trim) {
    Raster r;
    SDL_Surface* s = rasterPicture(svg, pw, ph);
    if (!s) return r;
    r.opaque = settleOpacity(s);
    r.fullW = s->w;
    r.fullH = s->h;
    // Big layers lose their transparent margins: nothing to blend there.
    SDL_Rect box{0, 0, s->w, s->h};
    if (trim && !r.opaque && s->w == pw && s->h == ph) box = visibleBox(s);
    if (box.w > 0 && box.h > 0 && (box.w < s->w || box.h < s->h)) {
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (part) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, &box, part, nullptr);
            SDL_FreeSurface(s);
            s = part;
            r.trimmed = true;
            r.offX = box.x;
            r.offY = box.y;
        }
    }
    r.s = s;
    return r;
}

SDL_Rect keptPart(const SDL_Rect& visible, int w, int h) {
    int x0 = std::max(0, visible.x - kKeptMargin), y0 = std::max(0, visible.y - kKeptMargin);
    int x1 = std::min(w, visible.x + visible.w + kKeptMargin),
        y1 = std::min(h, visible.y + visible.h + kKeptMargin);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, w, h};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool readRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& info,
                    RasterDest dest, void* ctx, const SDL_Rect* visible) {
    off_t size = 0;
    const int fd = openCacheFile(path, size);
    if (fd < 0) {
        // Not there, or not a file of ours (a link, a FIFO): the name is
        // freed, never followed, and the picture made again.
        if (errno != ENOENT) ::unlink(path.c_str());
        return false;
    }
    RasterHeader hd{};
    bool ok = readAll(fd, &hd, sizeof hd) && std::memcmp(hd.magic, kRasterMagic, sizeof kRasterMagic) == 0 &&
              hd.content == content && hd.askW == askW && hd.askH == askH && fitsAsk(hd, askW, askH, trim) &&
              size == static_cast<off_t>(sizeof hd) + static_cast<off_t>(hd.w) * hd.h * 4;
    // An opaque layer is kept only where the screen can show it.
    SDL_Rect part{0, 0, hd.w, hd.h};
    const bool crop = ok && visible && hd.opaque && !hd.trimmed;
    if (crop) part = keptPart(*visible, hd.w, hd.h);
    bool refused = false;  // by `dest`: the file is fine, kept
    if (ok) {
        int pitch = 0;
        auto* px = static_cast<char*>(dest(ctx, part.w, part.h, &pitch));
        refused = px == nullptr;
        ok = !refused;
        PixelSum sum;
        // Whole rows are read (and summed) either way; a part is copied out.
        const bool whole = part.w == hd.w && part.h == hd.h;
        std::vector<Uint32> row(whole ? 0 : static_cast<std::size_t>(hd.w));
        for (int y = 0; y < hd.h && ok; ++y) {
            char* at = whole ? px + y * pitch : reinterpret_cast<char*>(row.data());
            ok = readAll(fd, at, std::size_t(hd.w) * 4);
            sum.add(reinterpret_cast<const Uint32*>(at), hd.w);
            if (ok && !whole && y >= part.y && y < part.y + part.h)
                std::memcpy(px + (y - part.y) * pitch, row.data() + part.x, std::size_t(part.w) * 4);
        }
        ok = ok && fileSum(hd, sum) == hd.sum;
    }
    ::close(fd);
    if (!ok) {
        if (!refused) ::unlink(path.c_str());  // stale or broken: made again
        return false;
    }
    info.fullW = hd.fullW;
    info.fullH = hd.fullH;
    info.offX = hd.offX;
    info.offY = hd.offY;
    info.opaque = hd.opaque != 0;
    info.trimmed = hd.trimmed != 0;
    if (crop && (part.w < hd.w || part.h < hd.h)) {
        info.trimmed = true;
        info.offX = part.x;
        info.offY = part.y;
    }
    info.fromCache = true;
    info.content = content;
    return true;
}

bool readRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& out) {
    out.release();
    auto dest = [](void* ctx, int w, int h, int* pitch) -> void* {
        auto* r = static_cast<Raster*>(ctx);
        r->s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!r->s) return nullptr;
        *pitch = r->s->pitch;
        return r->s->pixels;
    };
    if (readRasterFile(path, content, askW, askH, trim, out, dest, &out)) return true;
    out.release();
    return false;
}

void writeRasterFile(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                     const Raster& r) {
    const SDL_Surface* s = r.s;
    if (!s) return;
    RasterHeader hd{};
    std::memcpy(hd.magic, kRasterMagic, sizeof kRasterMagic);
    hd.content = content;
    hd.askW = askW;
    hd.askH = askH;
    hd.trim = trim ? 1 : 0;
    hd.w = s->w;
    hd.h = s->h;
    hd.fullW = r.trimmed ? r.fullW : s->w;
    hd.fullH = r.trimmed ? r.fullH : s->h;
    hd.offX = r.offX;
    hd.offY = r.offY;
    hd.opaque = r.opaque ? 1 : 0;
    hd.trimmed = r.trimmed ? 1 : 0;
    PixelSum sum;
    for (int y = 0; y < s->h; ++y)
        sum.add(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch), s->w);
    hd.sum = fileSum(hd, sum);
    TempFile out(path);
    out.write(&hd, sizeof hd);
    for (int y = 0; y < s->h && out.ok(); ++y)
        out.write(static_cast<const char*>(s->pixels) + y * s->pitch, std::size_t(s->w) * 4);
    out.commit();
}

std::uint64_t textHash(const std::string& style, const std::string& fontIdentity) {
    const SDL_version* v = TTF_Linked_Version();
    int ver[3] = {v ? v->major : 0, v ? v->minor : 0, v ? v->patch : 0};
    return fnv(ver, sizeof ver, fnv(fontIdentity.data(), fontIdentity.size(), fnv(style.data(), style.size())));
}

std::string textCacheFile(const std::string& dir, std::uint64_t hash) {
    char name[48];
    std::snprintf(name, sizeof name, "/t%016llx.raster", static_cast<unsigned long long>(hash));
    return dir + name;
}

std::string firstFrameFile(const std::string& dir) { return dir + "/first-frame.list"; }

namespace {
bool plainId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
}  // namespace

std::vector<FirstFrameItem> readFirstFrame(const std::string& dir) {
    std::vector<FirstFrameItem> items;
    std::string text;
    // A short list of our own; anything odd in it is skipped, never trusted.
    off_t size = 0;
    const int fd = dir.empty() ? -1 : openCacheFile(firstFrameFile(dir), size);
    if (fd < 0) return items;
    constexpr off_t kMaxList = 64 << 10;
    text.resize(static_cast<std::size_t>(std::min(size, kMaxList)));
    const bool read = size <= kMaxList && readAll(fd, text.data(), text.size());
    ::close(fd);
    if (!read) return items;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && items.size() < 512) {
        std::istringstream l(line);
        std::string kind;
        FirstFrameItem it;
        if (!(l >> kind)) continue;
        if (kind == "s") {
            int trim = 0;
            if (!(l >> trim >> it.w >> it.h >> it.id) || !plainId(it.id) || it.w <= 0 || it.h <= 0 ||
                it.w > kMaxRaster || it.h > kMaxRaster)
                continue;
            it.trim = trim != 0;
        } else if (kind == "t") {
            std::string hex;
            if (!(l >> hex) || hex.size() != 16 ||
                hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                continue;
            it.text = true;
            it.hash = std::stoull(hex, nullptr, 16);
        } else {
            continue;
        }
        items.push_back(std::move(it));
    }
    return items;
}

void writeFirstFrame(const std::string& dir, const std::vector<FirstFrameItem>& items) {
    if (dir.empty()) return;
    std::ostringstream text;
    for (const FirstFrameItem& it : items) {
        if (it.text) {
            char hex[20];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(it.hash));
            text << "t " << hex << '\n';
        } else if (plainId(it.id)) {
            text << "s " << (it.trim ? 1 : 0) << ' ' << it.w << ' ' << it.h << ' ' << it.id << '\n';
        }
    }
    const std::string bytes = text.str();
    TempFile out(firstFrameFile(dir));
    out.write(bytes.data(), bytes.size());
    out.commit();
}

}  // namespace plat
