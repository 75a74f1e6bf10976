/*
 * Computes the sizes, hit areas and screen mapping of the components, and plays animation clips by
 * name. Bounds, tap areas and cameras store no results: a call reads the object's current position
 * and scale. Animator keeps state between calls: setTrigger picks a clip and notes the base
 * position, advance moves the clip's clock, and both pass the time to apply, which writes the pose
 * to the object. AudioSource records only that and when it was started; the engine's frame step
 * ends a one-shot.
 */
#include "engine/components.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/overlap.h"

namespace eng {

// ---- sprite --------------------------------------------------------------

Vec2 Sprite::boundsCenter() const { return gameObject()->position().xy(); }

Vec2 Sprite::boundsSize() const {
    Vec2 s = gameObject()->scale();
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

// ---- collider ------------------------------------------------------------

namespace {
std::uint32_t nextColliderId() {
    static std::uint32_t n = 0;
    return ++n;
}
}  // namespace

Collider::Collider() : cid_(nextColliderId()) {}
// A copy takes a fresh id. The contact pass keys a pair by its two ids, so with a shared id the
// original's contact with a third collider would mask the copy's, and a new contact could go
// unreported.
Collider::Collider(const Collider& o)
    : Cloneable<Collider>(o),
      shape(o.shape),
      size(o.size),
      radius(o.radius),
      offset(o.offset),
      enabled(o.enabled),
      cid_(nextColliderId()) {}

// Compares bounds only; enabled and the objects' active state are left to the caller.
bool Collider::overlaps(const Collider& o) const {
    detail::Bounds a, b;
    bounds(a.minX, a.minY, a.maxX, a.maxY);
    o.bounds(b.minX, b.minY, b.maxX, b.maxY);
    return detail::boundsOverlap(shape == Shape::Circle, a, o.shape == Shape::Circle, b);
}

// ---- animator ------------------------------------------------------------

float Animator::Clip::length() const {
    float l = 0;
    for (auto& t : tracks) l = std::max(l, t.start + t.duration);
    return l;
}

void Animator::setTrigger(const std::string& name) {
    // Recorded before the lookup, so triggersFired also lists names that have no clip.
    fired_.push_back(name);
    auto it = clips.find(name);
    if (it == clips.end()) return;  // a trigger with no clip does nothing
    current_ = name;
    t_ = 0;
    playing_ = true;
    // Relative offsets add to this position: started at x = 2, a relative track ending at 3 ends
    // at x = 5.
    basePos_ = gameObject()->localPosition();
    apply(it->second, 0);
}

void Animator::advance(float dt) {
    // current_ keeps its name after a clip ends, so the default clip starts only if no clip has
    // been started before it.
    if (!playing_ && !defaultClip.empty() && current_.empty()) {
        current_ = defaultClip;
        playing_ = true;
        t_ = 0;
        basePos_ = gameObject()->localPosition();
    }
    if (!playing_) return;
    auto it = clips.find(current_);
    // Also reached when defaultClip names no entry; current_ stays set, so it is not tried again
    // next frame.
    if (it == clips.end()) {
        playing_ = false;
        return;
    }
    const Clip& clip = it->second;
    t_ += dt;
    float len = clip.length();
    // A looping clip of zero length must not enter the wrap, which would not end; it finishes
    // below like a one-shot. With length 1.5, a time of 3.2 wraps to 1.7 and then 0.2.
    if (clip.loop && len > 0) {
        while (t_ > len) t_ -= len;
        apply(clip, t_);
        return;
    }
    if (t_ >= len) {
        // Posed at exactly len, so a frame that oversteps the end still leaves the tracks on their
        // final values.
        apply(clip, len);
        playing_ = false;
        GameObject* o = gameObject();
        if (clip.end == End::Deactivate) o->setActive(false);
        if (clip.end == End::Destroy) o->destroy();
        return;
    }
    apply(clip, t_);
}

// Tracks run in order, so the later of two on the same property wins. A track not yet begun leaves
// its property alone, and a finished one holds its end value.
void Animator::apply(const Clip& clip, float t) {
    GameObject* o = gameObject();
    // The sprite and label are looked up only for a clip that tints: most
    // clips move or scale, and the lookup is a cast per component.
    Sprite* sp = nullptr;
    TextLabel* lb = nullptr;
    // A separate flag, since null pointers can also mean the search found nothing.
    bool looked = false;
    auto lookUp = [&] {
        if (looked) return;
        looked = true;
        sp = o->get<Sprite>();
        lb = o->get<TextLabel>();
    };
    for (auto& tr : clip.tracks) {
        if (t < tr.start) continue;
        // From 0 to 10 with start 1 and duration 2, time 2 gives k = 0.5 and v = 5. A zero
        // duration jumps straight to the end value instead of dividing by zero.
        float k = tr.duration > 0 ? clamp01((t - tr.start) / tr.duration) : 1;
        float v = tr.from + (tr.to - tr.from) * k;
        switch (tr.prop) {
            case Prop::OffsetX:
                o->setLocalPosition(
                    {tr.relative ? basePos_.x + v : v, o->localPosition().y, o->localPosition().z});
                break;
            case Prop::OffsetY:
                o->setLocalPosition(
                    {o->localPosition().x, tr.relative ? basePos_.y + v : v, o->localPosition().z});
                break;
            case Prop::ScaleX:
                o->setLocalScale({v, o->localScale().y});
                break;
            case Prop::ScaleY:
                o->setLocalScale({o->localScale().x, v});
                break;
            case Prop::Rotation:
                o->setLocalRotation(v);
                break;
            case Prop::Alpha:
                lookUp();
                if (sp) sp->color.a = v;
                if (lb) lb->color.a = v;
                break;
            // Colour channels reach the sprite only, while alpha also fades the label.
            case Prop::Red:
                lookUp();
                if (sp) sp->color.r = v;
                break;
            case Prop::Green:
                lookUp();
                if (sp) sp->color.g = v;
                break;
            case Prop::Blue:
                lookUp();
                if (sp) sp->color.b = v;
                break;
        }
    }
}

// ---- audio ---------------------------------------------------------------

void AudioSource::play() {
    playing_ = true;
    lengthKnown_ = false;
    ++plays_;
    // Real time, the clock runAudio measures against, so timeScale does not stretch a sound.
    startedAt_ = Engine::current() ? Engine::current()->time().realtime : 0;
}

void AudioSource::stop() { playing_ = false; }

// ---- control -------------------------------------------------------------

bool Control::contains(Vec2 ref) const {
    Vec3 p = gameObject()->position();
    Vec2 s = gameObject()->scale();
    // Edges count as inside. Size 200x100 at scale 0.5 gives half sizes 50 and 25.
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return ref.x >= p.x - hw && ref.x <= p.x + hw && ref.y >= p.y - hh && ref.y <= p.y + hh;
}

// ---- cameras -------------------------------------------------------------

Vec2 Camera::center() const { return gameObject()->position().xy(); }

// Pixel y grows downwards and world y upwards, hence the minus. On a 540x960 screen with orthoSize
// 5, pixel (0, 0) lies 2.8125 left of the centre and 5 above it.
Vec2 Camera::screenToWorld(Vec2 px) const {
    Engine* e = Engine::current();
    float w = e ? static_cast<float>(e->screenWidth) : 540.f;
    float h = e ? static_cast<float>(e->screenHeight) : 960.f;
    float perPx = orthoSize * 2 / h;
    Vec2 c = center();
    return {c.x + (px.x - w / 2) * perPx, c.y - (px.y - h / 2) * perPx};
}

// The inverse of screenToWorld; orthoSize must not be zero here.
Vec2 Camera::worldToScreen(Vec2 world) const {
    Engine* e = Engine::current();
    float w = e ? static_cast<float>(e->screenWidth) : 540.f;
    float h = e ? static_cast<float>(e->screenHeight) : 960.f;
    float pxPer = h / (orthoSize * 2);
    Vec2 c = center();
    return {w / 2 + (world.x - c.x) * pxPer, h / 2 - (world.y - c.y) * pxPer};
}

Vec2 FollowCamera::center() const {
    Vec2 own = gameObject()->position().xy();
    GameObject* t = target.get();
    if (!t) return own;
    // With orthoSize 5, lift 0.6 and bias 0.5 the centre is 5 * 0.4 = 2 units above the target.
    return {own.x, t->position().y + orthoSize * (lift - 0.4f * bias)};
}

}  // namespace eng
