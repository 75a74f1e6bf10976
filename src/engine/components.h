#pragma once
// The engine's built-in components that game code touches.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

// A picture. World objects: size in world units; interface objects: size in
// reference pixels (720x1280 screen).
class Sprite final : public Cloneable<Sprite> {
public:
    std::string sprite;  // asset id, e.g. "coin" for assets/sprites/coin.svg
    Vec2 size{1, 1};
    bool flipX = false;
    Color color;
    int sortingOrder = 0;
    bool visible = true;
    // Bounds in world units (centre and full size), from the object's transform.
    Vec2 boundsCenter() const;
    Vec2 boundsSize() const;
};

// A trigger area. Every collider here is a trigger: overlaps report contacts.
class Collider final : public Cloneable<Collider> {
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec2 size{1, 1};  // box, world units
    float radius = 0.5f;
    Vec2 offset;
    bool enabled = true;
    // World-space axis-aligned bounds. Inline: the contact pass asks for
    // every collider's every frame.
    void bounds(float& minX, float& minY, float& maxX, float& maxY) const {
        const GameObject* o = gameObject();
        Vec3 p = o->position();
        Vec2 s = o->scale();
        float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
        float hx, hy;
        if (shape == Shape::Box) {
            hx = std::fabs(size.x * s.x) * 0.5f;
            hy = std::fabs(size.y * s.y) * 0.5f;
        } else {
            hx = hy = radius * std::max(std::fabs(s.x), std::fabs(s.y));
        }
        minX = cx - hx;
        maxX = cx + hx;
        minY = cy - hy;
        maxY = cy + hy;
    }
    bool overlaps(const Collider& o) const;
    std::uint32_t colliderId() const { return cid_; }
    Collider();
    Collider(const Collider& o);

private:
    friend class Engine;
    std::uint32_t cid_;
    std::uint64_t sweepPass_ = 0;  // the contact pass that last kept it in the sweep
};

// Named triggers start named clips: tweens of position, scale, rotation,
// colour or alpha of the object (and its sprite/label), with an end action.
class Animator final : public Cloneable<Animator> {
public:
    enum class Prop { OffsetX, OffsetY, ScaleX, ScaleY, Rotation, Alpha, Red, Green, Blue };
    enum class End { None, Deactivate, Destroy };
    struct Track {
        Prop prop;
        float from, to;
        float start = 0, duration = 1;
        bool relative = false;  // offsets add to the position the clip started at
    };
    struct Clip {
        std::vector<Track> tracks;
        End end = End::None;
        bool loop = false;
        float length() const;
    };
    std::map<std::string, Clip> clips;  // by trigger name
    std::string defaultClip;            // plays when the object is created (looping idle)

    void setTrigger(const std::string& name);
    const std::string& current() const { return current_; }
    bool playing() const { return playing_; }
    const std::vector<std::string>& triggersFired() const { return fired_; }
    void advance(float dt);  // engine calls this every frame

private:
    void apply(const Clip& clip, float t);
    std::string current_;
    float t_ = 0;
    bool playing_ = false;
    Vec3 basePos_;
    std::vector<std::string> fired_;
};

// A sound. The platform mixer plays what the sources say; the engine stops a
// one-shot when its clip ends.
class AudioSource final : public Cloneable<AudioSource> {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnActivate = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    std::uint32_t playCount() const { return plays_; }  // changes on every play()
    double startedAt() const { return startedAt_; }

private:
    friend class Engine;
    bool playing_ = false;
    std::uint32_t plays_ = 0;
    double startedAt_ = 0;
    // The clip's length as the engine last asked it, and for which clip: a
    // one-shot is checked every frame while it plays, and the question goes
    // through a name lookup. Asked again on each play and for another clip.
    bool lengthKnown_ = false;
    double length_ = 0;
    std::string lengthOf_;
};

enum class TextAlign { Left, Center, Right };

// A text label. Sizes in reference pixels.
class TextLabel final : public Cloneable<TextLabel> {
public:
    std::string text;
    float fontSize = 40;
    Color color{1, 1, 1, 1};
    Color outline{0.137f, 0.224f, 0.357f, 1};
    float outlineWidth = 3;
    TextAlign align = TextAlign::Center;
    Vec2 box{600, 80};  // wraps and shrinks to fit this box
    bool bold = true;
    bool visible = true;
};

// A tappable screen-space rectangle. A press and release inside the topmost
// control taps every behaviour on its object.
class Control final : public Cloneable<Control> {
public:
    Vec2 size{200, 100};  // reference pixels, centred on the object
    bool interactable = true;
    bool contains(Vec2 refPoint) const;
};

// An orthographic camera. orthoSize is half the visible height in world units.
class Camera : public Cloneable<Camera> {
public:
    float orthoSize = 5;
    bool main = true;
    virtual ~Camera() = default;
    virtual Vec2 center() const;  // world point at the middle of the screen
    Vec2 screenToWorld(Vec2 screenPx) const;
    Vec2 worldToScreen(Vec2 world) const;
};

// A camera that follows a target's height; x stays where the object is.
// The screen's centre stands orthoSize * (lift - 0.4 * bias) above the
// target. With the default lift a bias of 0.5 puts the target 30% up from the
// bottom of the screen and -0.5 10% up (more room ahead at a power's speed).
class FollowCamera : public Cloneable<FollowCamera, Camera> {
public:
    ObjRef target;
    float bias = 0.5f;  // vertical framing bias
    float lift = 0.6f;  // the framing at bias 0, in lens sizes
    Vec2 center() const override;
    float lensOrthoSize() const { return orthoSize; }
    void setLensOrthoSize(float s) { orthoSize = s; }
    void follow(GameObject* t) { target = ObjRef(t); }
};

}  // namespace eng
