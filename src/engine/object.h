#pragma once
// Scene objects, components, behaviours and the weak handles that reach them.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

class GameObject;
class Component;
class Behaviour;
class Scene;
class Template;
class Engine;

namespace detail {
// While a template copy is made, handles copied into the copy that point
// inside the template are redirected to the matching object of the copy.
using RemapTable = std::unordered_map<const GameObject*, std::shared_ptr<GameObject>>;
const RemapTable* activeRemap();
struct RemapScope {
    explicit RemapScope(const RemapTable* t);
    ~RemapScope();
    const RemapTable* prev;
};
}  // namespace detail

// A weak handle to a scene object: reads null once the object is destroyed.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(GameObject* o);
    ObjRef(const ObjRef& o) { assign(o); }
    // Self-assignment is harmless here: the remap of a handle to itself is the copy's own.
    ObjRef& operator=(const ObjRef& o) {  // NOLINT(bugprone-unhandled-self-assignment)
        assign(o);
        return *this;
    }
    // The scene (or a template) always holds another owner while the object
    // lives, so the raw pointer is good for as long as the weak one has not
    // expired. Reading the count is cheaper than a lock, and handles are read
    // many times a frame.
    GameObject* get() const { return p_.expired() ? nullptr : raw_; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }
    bool operator==(const GameObject* o) const { return get() == o; }

private:
    void assign(const ObjRef& o);
    std::weak_ptr<GameObject> p_;
    GameObject* raw_ = nullptr;  // what p_ points at; read only while p_ lives
};

// A weak handle to a component: its object and the component's serial there.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(std::nullptr_t) {}
    CompRef(T* c);
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjRef object() const { return obj_; }

private:
    ObjRef obj_;
    std::uint32_t serial_ = 0;
};

class Component {
public:
    Component() = default;
    Component(const Component& o) : serial_(o.serial_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual bool isBehaviour() const { return false; }
    bool isDead() const { return dead_; }
    // For behaviours: which per-frame hooks the class has of its own (the
    // engine passes over the others, whose hooks do nothing).
    enum OwnSteps : unsigned { kOwnFrame = 1, kOwnLateFrame = 2 };
    virtual unsigned ownSteps() const { return 0; }
    // Which class's Cloneable made this component (null for none): a
    // pointer compare, where a type_info compare of two different types
    // compares their names.
    virtual const void* cloneTag() const { return nullptr; }

    GameObject* gameObject() const { return owner_; }
    std::uint32_t serial() const { return serial_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    std::uint32_t serial_ = 0;
    bool dead_ = false;  // destroyed or removed; freed at the end of the frame
};

namespace detail {
// One per class: its address names the class.
template <class T>
inline constexpr char kCloneTag = 0;
}  // namespace detail

// Gives a component its copy operation.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    using CloneableSelf = Derived;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* cloneTag() const override { return &detail::kCloneTag<Derived>; }
    // A hook the class (or a class between it and Behaviour) overrides has a
    // member pointer of that class's type; an inherited one, Behaviour's. A
    // class derived further without its own Cloneable may add hooks unseen
    // here: it is taken to have both.
    unsigned ownSteps() const override {
        if constexpr (std::is_base_of_v<Behaviour, Derived>) {
            if (typeid(*this) != typeid(Derived)) return Component::kOwnFrame | Component::kOwnLateFrame;
            unsigned own = 0;
            if (!std::is_same_v<decltype(&Derived::onFrame), void (Behaviour::*)()>) own |= Component::kOwnFrame;
            if (!std::is_same_v<decltype(&Derived::onLateFrame), void (Behaviour::*)()>)
                own |= Component::kOwnLateFrame;
            return own;
        } else {
            return 0;
        }
    }
};

// A component as T, or null. For a final T a type comparison does it: much
// cheaper than a dynamic cast, and lookups run every frame.
// A final T made directly on Cloneable<T> is told by its tag: an object is
// a T exactly when the Cloneable nearest its class is Cloneable<T>.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T> && requires { typename T::CloneableSelf; }) {
        if constexpr (std::is_same_v<typename T::CloneableSelf, T>)
            return c && c->cloneTag() == &detail::kCloneTag<T> ? static_cast<T*>(c) : nullptr;
        else
            return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else if constexpr (std::is_final_v<T>) {
        return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

struct Invocation;

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy carries the fields only; engine bookkeeping starts afresh.
    Behaviour(const Behaviour& o) : Component(o) {}
    ~Behaviour() override;
    bool isBehaviour() const override { return true; }
    // Made without Cloneable: taken to have both.
    unsigned ownSteps() const override { return kOwnFrame | kOwnLateFrame; }

    // Hooks, in the order an object meets them.
    virtual void onCreated() {}    // first time active in the hierarchy
    virtual void onActivated() {}  // each time it becomes active
    virtual void onStart() {}      // once, before the first onFrame
    virtual void onFrame() {}      // every frame while active
    // Every frame while active, after all else of the frame. The base does
    // nothing and says so, so the late phase passes over behaviours without one.
    virtual void onLateFrame() { noLateFrame_ = true; }
    virtual void onDeactivated() {}  // each time it stops being active
    virtual void onDestroyed() {}    // when destroyed (after onDeactivated)
    virtual void onContact(GameObject& /*other*/) {}
    virtual void onTapped() {}
    // The back, pause and confirm actions, when this behaviour's object is an
    // open panel and nothing above it took them (engine/panels.h). True: taken.
    virtual bool onBack() { return false; }
    virtual bool onPause() { return false; }
    virtual bool onConfirm() { return false; }

    // Timed invocation of one of this behaviour's own methods, in scaled seconds.
    // (`name` is moved on; clang-tidy misses the move inside a template.)
    template <class C>
    void invoke(void (C::*method)(), float delay,
                std::string name = {}) {  // NOLINT(performance-unnecessary-value-param)
        C* self = static_cast<C*>(this);
        scheduleInvoke([self, method] { (self->*method)(); }, delay, std::move(name));
    }
    void scheduleInvoke(std::function<void()> fn, float delay, std::string name);
    void cancelInvokes();
    void cancelInvoke(const std::string& name);
    bool isInvoking() const;

    // Starts a routine; it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();
    std::size_t runningRoutines() const;

    bool started() const { return started_; }
    bool isActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    bool created_ = false;
    bool enabledState_ = false;  // onActivated ran without a matching onDeactivated
    bool started_ = false;
    bool noLateFrame_ = false;  // its onLateFrame is the base one
    bool removed_ = false;
    bool registered_ = false;
    std::uint64_t order_ = 0;
    std::uint32_t pendingInvokes_ = 0;  // its entries in the engine's invocation queue
    Scene* scene_ = nullptr;
};

enum class ObjFlags : std::uint8_t { None = 0, Hidden = 1 };

// An object's tag. Reads and compares as a string; a change tells the
// object's scene, whose tag lookups are served from an index.
class Tag {
public:
    Tag(const Tag&) = delete;
    // Assigning a tag to itself sets the same string again: harmless.
    Tag& operator=(const Tag& o) { return *this = o.s_; }  // NOLINT(bugprone-unhandled-self-assignment)
    Tag& operator=(std::string s);
    Tag& operator=(const char* s) { return *this = std::string(s); }
    operator const std::string&() const { return s_; }
    const std::string& str() const { return s_; }
    bool empty() const { return s_.empty(); }
    bool operator==(std::string_view v) const { return s_ == v; }
    bool operator==(const Tag& o) const { return s_ == o.s_; }
    friend std::ostream& operator<<(std::ostream& os, const Tag& t) { return os << t.s_; }

private:
    friend class GameObject;
    explicit Tag(GameObject* owner) : owner_(owner) {}
    std::string s_;
    GameObject* owner_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string name;  // fixed at creation: lookups by name are served from an index
    Tag tag{this};
    bool hidden = false;  // skipped by every lookup (engine-internal objects)
    bool ui = false;      // screen-space interface: positions in 720x1280 reference pixels

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeHier_; }
    void setActive(bool on);

    // Hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(const std::string& name) const;
    GameObject* findDescendant(const std::string& name) const;  // any activity
    void setParent(GameObject* p, bool keepWorldPosition = true);
    bool isUi() const;

    // Transform: world position = parent's world position + local position,
    // world rotation = parent's + local (degrees about z), world scale =
    // parent's times local. The world values are cached; every local change
    // and every change of parent marks the object and its subtree for a
    // recompute, so the locals are only written through the setters.
    const Vec3& localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    const Vec2& localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec2 s);
    Vec3 position() const { return world().position; }
    void setPosition(Vec3 world);
    float rotation() const { return world().rotation; }
    void setRotation(float worldDegrees);
    Vec2 scale() const { return world().scale; }

    // Components
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), {});
        return raw;
    }
    // Adds a component, letting `init` fill its fields before any hook runs.
    template <class T, class F>
    T* addWith(F&& init) {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        init(*raw);
        attach(std::move(c), {});
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    Component* componentBySerial(std::uint32_t serial) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes a behaviour (deferred to the end of the frame, like a destroy).
    void remove(Component* c);

    // Destruction (deferred to the end of the frame).
    void destroy(float delaySeconds = 0);
    bool destroyPending() const { return destroyPending_; }

    Scene* scene() const { return scene_; }
    std::uint64_t id() const { return id_; }

private:
    friend class Scene;
    friend class Template;
    friend class Engine;
    friend class Tag;
    void attach(std::unique_ptr<Component> c, std::uint32_t serial);
    void propagateActivity();
    void refreshActivity(bool parentActive);
    void enterScene(Scene* s);  // registers this subtree's components
    std::shared_ptr<GameObject> detachChild(GameObject* c);

    struct WorldTransform {
        Vec3 position;
        float rotation;
        Vec2 scale;
    };
    const WorldTransform& world() const {
        if (worldDirty_) recomputeWorld();
        return world_;
    }
    void recomputeWorld() const;
    void transformChanged();  // this object's world transform and its subtree's are stale
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    mutable WorldTransform world_{};
    mutable bool worldDirty_ = true;  // when clear, every ancestor's is clear too

    bool activeSelf_ = true;
    bool activeHier_ = false;  // cached: own flag and all parents'; false outside a scene
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t nextSerial_ = 1;
    std::uint64_t id_;
};

template <class T>
T* GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeHier_ && scene_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf()) continue;
        if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
CompRef<T>::CompRef(T* c) {
    if (c) {
        obj_ = ObjRef(c->gameObject());
        serial_ = c->serial();
    }
}

template <class T>
T* CompRef<T>::get() const {
    GameObject* o = obj_.get();
    if (!o) return nullptr;
    return componentAs<T>(o->componentBySerial(serial_));
}

// A stored object tree outside the scene, from which copies are created.
class Template {
public:
    explicit Template(std::string rootName);
    Template(const Template& o);
    Template& operator=(const Template&) = delete;
    ~Template();
    GameObject* root() const { return root_.get(); }
    // Every template that exists now (for warming caches of what may appear).
    static const std::vector<const Template*>& all();
    // Adds an object inside the template (parent defaults to the root).
    GameObject* create(std::string name, GameObject* parent = nullptr);
    // Deep copy of the tree with its components; inner handles remapped.
    std::shared_ptr<GameObject> copyTree() const;

private:
    std::shared_ptr<GameObject> root_;
};

using TemplatePtr = std::shared_ptr<Template>;

}  // namespace eng
