#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

namespace {

// The camera's own mapping, but with this engine's screen (the camera reads
// the current engine's, which may be another one while a screenshot is taken).
eng::Vec2 worldToScreen(const eng::Engine& e, const eng::Camera& cam, eng::Vec2 w) {
    float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    float k = sh / (cam.orthoSize * 2);
    eng::Vec2 c = cam.center();
    return {sw / 2 + (w.x - c.x) * k, sh / 2 - (w.y - c.y) * k};
}

// Visibility: exact for an upright rectangle, so that a layer just off the
// screen (a background tile touching its edge) is not even loaded; a turned
// one is taken as the circle around it. An edge on the screen's edge covers
// no pixel there, whatever the scale: drawing truncates towards zero.
bool offScreen(const DrawRect& d, float sw, float sh, float angle) {
    if (std::fmod(angle, 360.f) == 0.f) return d.x + d.w <= 0 || d.y + d.h <= 0 || d.x >= sw || d.y >= sh;
    float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    float r = 0.5f * std::sqrt(d.w * d.w + d.h * d.h);
    return cx + r < 0 || cy + r < 0 || cx - r > sw || cy - r > sh;
}

// A sprite in screen pixels, its raster asked for.
struct Placed {
    DrawRect dst;
    int rw = 0, rh = 0, flip = 0;
    float angle = 0;
    const RasterLayout* raster = nullptr;  // null: the placeholder
    bool solid = false;                    // no picture: a rectangle in the sprite's colour
    bool hasPivot = false;                 // trimmed: turns about this point of dst
    DrawPoint pivot;
};

class Builder {
public:
    Builder(eng::Engine& e, RasterSource& rasters, const DrawListOptions& o, DrawSink& out)
        : e_(e),
          rasters_(rasters),
          o_(o),
          out_(out),
          cam_(e.mainCamera()),
          sw_(static_cast<float>(e.screenWidth)),
          sh_(static_cast<float>(e.screenHeight)) {}

    void build();

private:
    bool place(const eng::GameObject& o, const eng::Sprite& s, bool ui, Placed& p);
    bool coversScreen(const eng::GameObject& o, const eng::Sprite& s);
    void addSprite(const eng::GameObject& o, const eng::Sprite& s, bool ui);
    void addLabel(const eng::GameObject& o, const eng::TextLabel& l, bool ui);
    void addFocusRing();

    eng::Engine& e_;
    RasterSource& rasters_;
    const DrawListOptions& o_;
    DrawSink& out_;
    eng::Camera* cam_;
    const float sw_, sh_;
};

bool Builder::place(const eng::GameObject& o, const eng::Sprite& s, bool ui, Placed& p) {
    if (s.color.a <= 0.002f) return false;
    const float scale = o_.pixelScale;
    eng::Vec2 c, perUnit;
    if (ui) {
        c = e_.referenceToScreen(o.position().xy());
        perUnit = {sw_ / eng::Engine::kRefWidth, sh_ / eng::Engine::kRefHeight};
    } else {
        if (!cam_ || cam_->orthoSize <= 0) return false;
        c = worldToScreen(e_, *cam_, o.position().xy());
        float k = sh_ / (cam_->orthoSize * 2);
        perUnit = {k, k};
    }
    eng::Vec2 sc = o.scale();
    float w = s.size.x * sc.x * perUnit.x, h = s.size.y * sc.y * perUnit.y;
    p.flip = 0;
    if (s.flipX != (w < 0)) p.flip |= kFlipHorizontal;
    if (h < 0) p.flip |= kFlipVertical;
    w = std::fabs(w);
    h = std::fabs(h);
    if (w < 0.5f || h < 0.5f) return false;
    p.dst = DrawRect{c.x - w / 2, c.y - h / 2, w, h};
    if (offScreen(p.dst, sw_, sh_, o.rotation())) return false;
    // A sprite at its own size is rasterised to the pixel and copied 1:1
    // (stretching is the costly part of software drawing); one whose scale is
    // animated is rasterised in coarse steps and stretched a little.
    bool scaled = sc.x != 1.f || sc.y != 1.f;
    p.rw = rasterSide(w * scale, scaled);
    p.rh = rasterSide(h * scale, scaled);
    if (!scaled && scale == 1.f) {
        p.dst.w = static_cast<float>(p.rw);
        p.dst.h = static_cast<float>(p.rh);
        p.dst.x = std::round(c.x - p.dst.w / 2);
        p.dst.y = std::round(c.y - p.dst.h / 2);
    }
    p.angle = -o.rotation();
    // A sprite with no picture is a plain tinted rectangle (dimmers, bars).
    p.solid = s.sprite.empty();
    // A big layer copied 1:1 is trimmed to its visible part.
    bool trim = !scaled && scale == 1.f && p.angle == 0.f && p.flip == 0 && p.dst.w * p.dst.h * 8 >= sw_ * sh_;
    // What of it the screen shows (a trimmed layer is drawn 1:1: raster
    // pixels are screen pixels).
    PixelRect visible;
    if (trim) {
        const int dx = static_cast<int>(p.dst.x), dy = static_cast<int>(p.dst.y);
        const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
        const int x1 = std::min(p.rw, e_.screenWidth - dx), y1 = std::min(p.rh, e_.screenHeight - dy);
        visible = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    p.raster = p.solid ? nullptr
                       : rasters_.picture(s.sprite, p.rw, p.rh, trim,
                                          trim && visible.w > 0 && visible.h > 0 ? &visible : nullptr);
    if (p.raster && p.raster->trimmed) {
        // Only the visible part is drawn, where it lies in the whole picture
        // (mirrored when flipped), turning about the whole picture's centre.
        const RasterLayout& t = *p.raster;
        float kx = p.dst.w / static_cast<float>(t.fullW), ky = p.dst.h / static_cast<float>(t.fullH);
        int ox = (p.flip & kFlipHorizontal) ? t.fullW - t.offX - t.w : t.offX;
        int oy = (p.flip & kFlipVertical) ? t.fullH - t.offY - t.h : t.offY;
        DrawRect part{p.dst.x + static_cast<float>(ox) * kx, p.dst.y + static_cast<float>(oy) * ky,
                      static_cast<float>(t.w) * kx, static_cast<float>(t.h) * ky};
        p.pivot = DrawPoint{p.dst.x + p.dst.w / 2 - part.x, p.dst.y + p.dst.h / 2 - part.y};
        p.hasPivot = true;
        p.dst = part;
    }
    return true;
}

bool Builder::coversScreen(const eng::GameObject& o, const eng::Sprite& s) {
    Placed p;
    if (!place(o, s, false, p) || p.solid || !p.raster || !p.raster->opaque) return false;
    return s.color.a >= 1.f && std::fmod(p.angle, 360.f) == 0.f && p.dst.x <= 0 && p.dst.y <= 0 &&
           p.dst.x + p.dst.w >= sw_ && p.dst.y + p.dst.h >= sh_;
}

void Builder::addSprite(const eng::GameObject& o, const eng::Sprite& s, bool ui) {
    Placed p;
    if (!place(o, s, ui, p)) return;
    DrawItem d;
    d.object = &o;
    d.dst = p.dst;
    if (p.solid) {
        d.kind = DrawItem::Kind::Fill;
        d.r = toByte(s.color.r);
        d.g = toByte(s.color.g);
        d.b = toByte(s.color.b);
        d.a = toByte(s.color.a);
        out_.add(d);
        return;
    }
    if (const RasterLayout* t = p.raster) {
        d.kind = DrawItem::Kind::Picture;
        d.texture = t->texture;
        // Colour modulation takes SDL's slow blitter even when it is white:
        // only ask for it when it changes something.
        d.r = toByte(s.color.r);
        d.g = toByte(s.color.g);
        d.b = toByte(s.color.b);
        // Opaque pictures (skies) are copied, not blended: much cheaper in software.
        d.blend = !(t->opaque && s.color.a >= 1.f && std::fmod(p.angle, 360.f) == 0.f);
    } else {
        d.kind = DrawItem::Kind::Placeholder;
    }
    d.a = toByte(s.color.a);
    if (p.angle != 0.f || p.flip != 0) {
        d.turned = true;
        d.angle = p.angle;
        d.flip = p.flip;
        d.hasPivot = p.hasPivot;
        d.pivot = p.pivot;
    }
    out_.add(d);
}

void Builder::addLabel(const eng::GameObject& o, const eng::TextLabel& l, bool ui) {
    if (l.text.empty() || l.color.a <= 0.002f) return;
    eng::Vec2 c;
    if (ui) {
        c = e_.referenceToScreen(o.position().xy());
    } else {
        if (!cam_ || cam_->orthoSize <= 0) return;
        c = worldToScreen(e_, *cam_, o.position().xy());
    }
    // Labels are sized in reference pixels wherever they sit.
    const float scale = o_.pixelScale;
    float ref = sh_ / eng::Engine::kRefHeight;
    float k = ref * scale;
    int px = std::max(1, static_cast<int>(std::lround(l.fontSize * k)));
    int ow = l.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(l.outlineWidth * k))) : 0;
    const RasterLayout* t = rasters_.text(l, px, ow, l.box.x * k, l.box.y * k);
    if (!t || !t->texture) return;
    eng::Vec2 sc = o.scale();
    float sx = std::fabs(sc.x), sy = std::fabs(sc.y);
    float w = static_cast<float>(t->w) / scale * sx, h = static_cast<float>(t->h) / scale * sy;
    float halfBox = l.box.x * ref * sx / 2;
    float x = c.x - w / 2;
    if (l.align == eng::TextAlign::Left) x = c.x - halfBox;
    if (l.align == eng::TextAlign::Right) x = c.x + halfBox - w;
    DrawRect dst{x, c.y - h / 2, w, h};
    if (offScreen(dst, sw_, sh_, o.rotation())) return;
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.object = &o;
    d.texture = t->texture;
    d.dst = dst;
    d.a = toByte(l.color.a);
    d.turned = true;
    d.angle = -o.rotation();
    d.hasPivot = true;
    d.pivot = DrawPoint{c.x - dst.x, c.y - dst.y};
    out_.add(d);
}

void Builder::build() {
    struct WorldItem {
        int order;
        const eng::GameObject* obj;
        const eng::Sprite* sprite;
    };
    std::vector<WorldItem> world;
    std::vector<std::pair<const eng::GameObject*, const eng::TextLabel*>> worldLabels;
    std::vector<const eng::GameObject*> ui;
    world.reserve(256);

    // Pre-order: tree order. Inactive subtrees are skipped whole.
    auto walk = [&](auto&& self, const eng::GameObject& o, bool isUi) -> void {
        if (!o.activeInHierarchy()) return;
        isUi = isUi || o.ui;
        if (isUi) {
            ui.push_back(&o);
        } else {
            for (auto& comp : o.components()) {
                if (comp->isDead()) continue;
                if (auto* s = eng::componentAs<eng::Sprite>(comp.get()); s && s->visible)
                    world.push_back({s->sortingOrder, &o, s});
                else if (auto* l = eng::componentAs<eng::TextLabel>(comp.get()); l && l->visible)
                    worldLabels.emplace_back(&o, l);
            }
        }
        for (auto& ch : o.children()) self(self, *ch, isUi);
    };
    for (auto& r : e_.scene().roots()) walk(walk, *r, false);

    std::stable_sort(world.begin(), world.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    // An opaque picture over the whole screen (a sky at full strength) hides
    // all that is under it: drawing starts there, and what it hides is
    // neither drawn nor asked for this frame. Only pictures at least the
    // screen's size are looked at.
    std::size_t first = world.size();
    const float perUnit = cam_ && cam_->orthoSize > 0 ? sh_ / (cam_->orthoSize * 2) : 0;
    for (std::size_t i = world.size(); i-- > 0;) {
        const eng::Sprite& s = *world[i].sprite;
        const eng::Vec2 sc = world[i].obj->scale();
        if (std::fabs(s.size.x * sc.x) * perUnit >= sw_ && std::fabs(s.size.y * sc.y) * perUnit >= sh_ &&
            coversScreen(*world[i].obj, s)) {
            first = i;
            break;
        }
    }
    // Else the sky colour first (only the game area: in a window the
    // letterbox bars stay as they are).
    if (first == world.size()) {
        first = 0;
        DrawItem clear;
        clear.dst = DrawRect{0, 0, sw_, sh_};
        clear.blend = false;
        clear.r = o_.clearR;
        clear.g = o_.clearG;
        clear.b = o_.clearB;
        out_.add(clear);
    }
    for (std::size_t i = first; i < world.size(); ++i) addSprite(*world[i].obj, *world[i].sprite, false);
    for (auto& [o, l] : worldLabels) addLabel(*o, *l, false);

    // The interface on top, later objects over earlier ones.
    for (const eng::GameObject* o : ui)
        for (auto& comp : o->components()) {
            if (comp->isDead()) continue;
            if (auto* s = eng::componentAs<eng::Sprite>(comp.get()); s && s->visible)
                addSprite(*o, *s, true);
            else if (auto* l = eng::componentAs<eng::TextLabel>(comp.get()); l && l->visible)
                addLabel(*o, *l, true);
        }
    addFocusRing();
}

// The focused control, when a key or a pad is in use: a gold frame with the
// navy edge the game's buttons have, just outside the control, over all else.
void Builder::addFocusRing() {
    if (!e_.focusShown()) return;
    const eng::GameObject* o = e_.focused();
    const auto* c = o ? o->get<eng::Control>() : nullptr;
    if (!c) return;
    const float kx = sw_ / eng::Engine::kRefWidth, ky = sh_ / eng::Engine::kRefHeight;
    const eng::Vec2 centre = e_.referenceToScreen(o->position().xy());
    const eng::Vec2 sc = o->scale();
    const float hw = std::fabs(c->size.x * sc.x) * kx * 0.5f, hh = std::fabs(c->size.y * sc.y) * ky * 0.5f;
    auto frame = [&](float gap, float width, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const float x0 = centre.x - hw - gap, y0 = centre.y - hh - gap;
        const float w = 2 * (hw + gap), h = 2 * (hh + gap);
        for (DrawRect d : {DrawRect{x0, y0, w, width}, DrawRect{x0, y0 + h - width, w, width},
                           DrawRect{x0, y0 + width, width, h - 2 * width},
                           DrawRect{x0 + w - width, y0 + width, width, h - 2 * width}}) {
            DrawItem item;
            item.dst = d;
            item.r = r;
            item.g = g;
            item.b = b;
            out_.add(item);
        }
    };
    const float unit = std::max(1.0f, sw_ / 270.0f);  // 2 pixels on a 540-wide screen
    frame(3 * unit, 4 * unit, 0x23, 0x39, 0x5b);      // navy, as the buttons' outline
    frame(2 * unit, 2 * unit, 0xff, 0xd1, 0x40);      // gold, as the coins
}

}  // namespace

void buildDrawList(eng::Engine& e, RasterSource& rasters, const DrawListOptions& o, DrawSink& out) {
    Builder(e, rasters, o, out).build();
}

void buildDrawList(eng::Engine& e, RasterSource& rasters, const DrawListOptions& o, std::vector<DrawItem>& out) {
    struct Collect final : DrawSink {
        std::vector<DrawItem>& list;
        explicit Collect(std::vector<DrawItem>& l) : list(l) {}
        void add(const DrawItem& d) override { list.push_back(d); }
    } collect(out);
    out.clear();
    Builder(e, rasters, o, collect).build();
}

}  // namespace plat
