#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace eng {

class Collider;
class Animator;
class AudioSource;
class Camera;

// The live object tree. Owns every scene object; all else holds handles.
class Scene {
public:
    explicit Scene(Engine* engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object (active). While the scene is being built no hooks run;
    // begin() then runs them as a scene load would.
    GameObject* create(std::string name, GameObject* parent = nullptr);
    void begin();
    bool building() const { return building_; }

    // A copy of a template: created and activated hooks run inside this call.
    GameObject* instantiate(const Template& t, Vec3 position, float rotation = 0, GameObject* parent = nullptr);

    // Lookups. findAnyByName searches active and inactive objects; the
    // others only objects active in the hierarchy. Hidden objects never match.
    GameObject* findAnyByName(const std::string& name) const;
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // What findAllWithTag finds, in its order, without building a list (for
    // a per-frame look). `fn` must not change the tree or any tag.
    template <class F>
    void forEachWithTag(const std::string& tag, F&& fn) const {
        for (GameObject* o : tagged(tag))
            if (reachable(*o)) fn(*o);
    }
    // Pre-order walk of every object (including inactive ones); return false to stop.
    void forEach(const std::function<bool(GameObject&)>& fn) const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    Engine* engine() const { return engine_; }
    std::size_t objectCount() const;

    // Engine-facing registries, in creation order.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Animator*>& animators() const { return animators_; }
    const std::vector<AudioSource*>& audioSources() const { return audio_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class Tag;
    friend class Template;
    // forEach's walk with the visitor inlined and the stack kept between
    // walks, for the indexes' rebuilds, which walk the whole tree. Not
    // reentrant: `fn` must not look anything up.
    template <class F>
    void walk(F&& fn) const {
        std::vector<GameObject*>& stack = walkStack_;
        stack.clear();
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!fn(*o)) return;
            auto& ch = o->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
        }
    }
    // The tag index: a tag's list is rebuilt on its next use after an object
    // with that tag enters, leaves or moves in the tree, or gets or loses it.
    void treeChanged(const GameObject& subtree);
    void tagChanged(const std::string& from, const std::string& to);
    // Every object with the tag (or name), in pre-order, active or not.
    const std::vector<GameObject*>& tagged(const std::string& tag) const;
    const std::vector<GameObject*>& named(const std::string& name) const;
    // What the active walk reaches: the object and every ancestor active (an
    // inactive object hides its subtree), and not hidden.
    static bool reachable(const GameObject& o);
    void registerComponent(Component* c);
    void queueDestroy(GameObject* o, float delay);
    void queueRemove(Component* c);
    void processDestroys();  // end of frame
    void destroyNow(GameObject* o);
    void compact();
    void initialHooks(GameObject& o);
    std::shared_ptr<GameObject> takeRoot(GameObject* o);

    Engine* engine_;
    bool building_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> unstarted_;  // a subsequence of behaviours_
    // Also subsequences: those with a frame hook of their own, and those whose
    // late hook may be their own (one found to be the base's leaves at the next
    // late phase). The frame phases walk these instead of every behaviour.
    std::vector<Behaviour*> frames_;
    std::vector<Behaviour*> lateFrames_;
    // Bumped whenever a behaviour may have become ready to start (registered,
    // created, enabled, its object activated); no bump since the last look at
    // unstarted_ means none of them can start now.
    void mayStart() { ++startGen_; }
    std::uint64_t startGen_ = 1, startSeen_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Animator*> animators_;
    std::vector<AudioSource*> audio_;
    std::vector<Camera*> cameras_;
    std::uint64_t nextOrder_ = 1;
    struct Timed {
        ObjRef obj;
        double at;
    };
    std::vector<Timed> timedDestroys_;
    std::vector<ObjRef> destroyQueue_;
    std::vector<Component*> removeQueue_;
    bool dirty_ = false;
    struct TagList {
        std::string tag;
        bool stale = true;
        std::vector<GameObject*> objects;
    };
    mutable std::vector<TagList> tagIndex_;                       // only the tags looked up, a handful
    mutable std::unordered_map<std::string, TagList> nameIndex_;  // only the names looked up
    mutable std::vector<GameObject*> walkStack_;                  // walk's, reused
};

}  // namespace eng
