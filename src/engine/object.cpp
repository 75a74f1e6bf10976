/*
 * Implements the scene tree's objects: weak handles, behaviour requests, cached transforms,
 * activity and template copying. Children are owned by their parent's list, while parent and scene
 * links are raw pointers, so re-parenting has to carry ownership across. Behaviours pass timers
 * and routines to the engine through their scene and do nothing without one. Local transform
 * changes mark a subtree stale, and the next read recomputes it. Activity flows down from parents,
 * running hooks that may change the tree under the walk. A template copy builds its objects first,
 * then clones components while a thread-local table redirects handles.
 */
#include "engine/object.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/bit_cast.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace eng {

namespace detail {
namespace {
// Thread-local, so a copy under way on one thread does not redirect handles copied on another.
const RemapTable*& remapSlot() {
    static thread_local const RemapTable* t = nullptr;
    return t;
}
}  // namespace
const RemapTable* activeRemap() { return remapSlot(); }
// Keeps the previous table so that leaving a nested scope restores it; the table must outlive the
// scope.
RemapScope::RemapScope(const RemapTable* t) : prev(remapSlot()) { remapSlot() = t; }
RemapScope::~RemapScope() { remapSlot() = prev; }
}  // namespace detail

// ---- handles -------------------------------------------------------------

ObjRef::ObjRef(GameObject* o) {
    if (o) {
        p_ = o->weak_from_this();
        raw_ = o;
    }
}

// With a remap active, a handle to a live object found in the table is pointed at that object's
// copy. Other handles, expired ones included, are copied as they stand.
void ObjRef::assign(const ObjRef& o) {
    if (const detail::RemapTable* t = detail::activeRemap()) {
        if (GameObject* g = o.get()) {
            if (auto it = t->find(g); it != t->end()) {
                p_ = it->second;
                raw_ = it->second.get();
                return;
            }
        }
    }
    p_ = o.p_;
    raw_ = o.raw_;
}

// ---- behaviours ----------------------------------------------------------

Behaviour::~Behaviour() = default;

void Behaviour::scheduleInvoke(std::function<void()> fn, float delay, std::string name) {
    // Outside a scene, or once dead, the request is dropped without any sign to the caller.
    if (!scene_ || dead_) return;
    scene_->engine()->addInvocation(this, std::move(fn), delay, std::move(name));
}

void Behaviour::cancelInvokes() {
    if (scene_) scene_->engine()->dropInvocations(this);
}

void Behaviour::cancelInvoke(const std::string& name) {
    if (scene_) scene_->engine()->dropInvocations(this, &name);
}

bool Behaviour::isInvoking() const { return scene_ && scene_->engine()->hasInvocations(this); }

// A refused routine yields an empty handle.
RoutineHandle Behaviour::startRoutine(Routine r) {
    // A routine cannot run on an inactive object: it would be stopped at once.
    if (!scene_ || dead_ || !gameObject() || !gameObject()->activeInHierarchy()) return {};
    return scene_->engine()->addRoutine(this, std::move(r));
}

void Behaviour::stopRoutine(const RoutineHandle& h) {
    auto st = h.state();
    if (scene_ && st) scene_->engine()->stopRoutines(this, st.get());
}

void Behaviour::stopAllRoutines() {
    if (scene_) scene_->engine()->stopRoutines(this);
}

std::size_t Behaviour::runningRoutines() const { return scene_ ? scene_->engine()->routineCount(this) : 0; }

bool Behaviour::isActiveAndEnabled() const {
    return gameObject() && gameObject()->activeInHierarchy() && !dead_;
}

// ---- objects -------------------------------------------------------------

namespace {
std::uint64_t nextObjectId() {
    static std::uint64_t n = 0;
    return ++n;
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), id_(nextObjectId()) {}
GameObject::~GameObject() = default;

// The new text is in place before the scene is told, and the old text goes along with it. An
// unchanged tag tells nobody.
Tag& Tag::operator=(std::string s) {
    if (s == s_) return *this;
    std::string old = std::exchange(s_, std::move(s));
    if (owner_->scene_) owner_->scene_->tagChanged(old, s_);
    return *this;
}

GameObject* GameObject::child(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

// Depth first: with children A and B, a match inside A is returned before B itself is looked at.
GameObject* GameObject::findDescendant(const std::string& n) const {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (auto* d = c->findDescendant(n)) return d;
    }
    return nullptr;
}

bool GameObject::isUi() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->ui) return true;
    return false;
}

// Reading the parent's world values refreshes stale ancestors first, which keeps the rule that a
// clean object has clean ancestors. Positions only add: a parent at x 10 turned by 90 degrees and
// a local x of 5 give 15.
void GameObject::recomputeWorld() const {
    // Composed parent first, as the uncached walk up the chain would.
    if (parent_) {
        const WorldTransform& p = parent_->world();
        world_.position = p.position + localPosition_;
        world_.rotation = p.rotation + localRotation_;
        world_.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y};
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldDirty_ = false;
}

void GameObject::transformChanged() {
    // A stale object has a stale subtree already: the walk stops there.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& ch : children_) ch->transformChanged();
}

// Rewriting the same bits (an animation holding its last frame, a mover at
// rest) keeps the cache. Bits, not ==: 0 and -0 compose differently.
namespace {
bool sameBits(float a, float b) { return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b); }
}  // namespace

void GameObject::setLocalPosition(Vec3 p) {
    const Vec3& o = localPosition_;
    if (sameBits(p.x, o.x) && sameBits(p.y, o.y) && sameBits(p.z, o.z)) return;
    localPosition_ = p;
    transformChanged();
}

void GameObject::setLocalRotation(float degrees) {
    if (sameBits(degrees, localRotation_)) return;
    localRotation_ = degrees;
    transformChanged();
}

void GameObject::setLocalScale(Vec2 s) {
    if (sameBits(s.x, localScale_.x) && sameBits(s.y, localScale_.y)) return;
    localScale_ = s;
    transformChanged();
}

// Solves for the local value: a target x of 15 under a parent at 10 stores 5.
void GameObject::setPosition(Vec3 w) { setLocalPosition(parent_ ? w - parent_->position() : w); }

void GameObject::setRotation(float w) { setLocalRotation(parent_ ? w - parent_->rotation() : w); }

// Dead components are passed over, so a CompRef reads null as soon as its target is marked, even
// before it is freed.
Component* GameObject::componentBySerial(std::uint32_t serial) const {
    for (auto& c : components_)
        if (c->serial_ == serial && !c->dead_) return c.get();
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, std::uint32_t serial) {
    Component* raw = c.get();
    raw->owner_ = this;
    // Serial 0 asks for the next number; template copies pass the source component's. The maximum
    // keeps later numbers clear of it: attaching 5 while the next is 1 moves the next to 6.
    raw->serial_ = serial ? serial : nextSerial_;
    nextSerial_ = std::max(nextSerial_, raw->serial_ + 1);
    components_.push_back(std::move(c));
    if (!scene_) return;
    scene_->registerComponent(raw);
    // On an inactive object the hooks are left to refreshActivity, which runs them on activation.
    if (scene_->building() || !activeHier_ || !raw->isBehaviour()) return;
    auto* b = static_cast<Behaviour*>(raw);
    b->created_ = true;
    scene_->mayStart();
    b->onCreated();
    // onCreated may have switched the object off, or off and on again so that refreshActivity
    // already ran onActivated; the flags are therefore read afresh.
    if (activeHier_ && !b->enabledState_ && !b->dead_) {
        b->enabledState_ = true;
        if (scene_) scene_->mayStart();
        b->onActivated();
    }
}

// Outside a scene the component is freed at once and the caller's pointer dangles; inside one it
// is only queued.
void GameObject::remove(Component* c) {
    if (!c || c->owner_ != this) return;
    if (scene_) {
        // An object on its way out takes its components along; a removal
        // queued now (say from its own destroyed hook) would outlive them.
        for (const GameObject* a = this; a; a = a->parent_)
            if (a->destroyPending_) return;
        scene_->queueRemove(c);
        return;
    }
    std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// A zero or negative delay marks the object pending, and further immediate calls do nothing. A
// positive delay leaves it unmarked, so it can still be destroyed sooner.
void GameObject::destroy(float delay) {
    if (!scene_) return;
    if (delay > 0) {
        scene_->queueDestroy(this, delay);
        return;
    }
    if (destroyPending_) return;
    destroyPending_ = true;
    scene_->queueDestroy(this, 0);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;  // no change, no hooks
    activeSelf_ = on;
    propagateActivity();
}

void GameObject::propagateActivity() {
    if (!scene_) return;
    refreshActivity(parent_ ? parent_->activeHier_ : true);
}

void GameObject::refreshActivity(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // Children depend on this value and their own flags, so an unchanged result ends the walk for
    // the whole subtree.
    if (now == activeHier_) return;
    activeHier_ = now;
    if (now && scene_) scene_->mayStart();
    bool hooks = scene_ && !scene_->building();
    if (hooks && now) {
        // Indexed, with the size reread, because a hook may add components and move the vector's
        // storage. The flags on each behaviour keep one that attach already handled from getting
        // its hooks twice.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (!activeHier_) break;  // a hook switched this object off again
            Component* c = components_[i].get();
            if (!c->isBehaviour() || c->dead_) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (!b->created_) {
                b->created_ = true;
                scene_->mayStart();
                b->onCreated();
            }
            if (activeHier_ && !b->enabledState_ && !b->dead_) {
                b->enabledState_ = true;
                if (scene_) scene_->mayStart();
                b->onActivated();
            }
        }
    } else if (hooks && !now) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->isBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (!b->enabledState_) continue;
            // Cleared before the hook runs, so a nested activity change does not repeat
            // onDeactivated for the same activation.
            b->enabledState_ = false;
            scene_->engine()->stopRoutines(b);
            b->onDeactivated();
        }
    }
    auto kids = children_;  // hooks may re-parent children
    // The copied pointers also keep a child alive if a hook drops it. The current activeHier_ is
    // passed on because a hook may have flipped it since it was set.
    for (auto& ch : kids)
        if (ch->parent_ == this) ch->refreshActivity(activeHier_);
}

void GameObject::enterScene(Scene* s) {
    scene_ = s;
    for (auto& c : components_) s->registerComponent(c.get());
    for (auto& ch : children_) ch->enterScene(s);
}

// Takes an owning pointer before the erase, which could otherwise free the object. Its parent_
// still names this object on return; setParent overwrites it.
std::shared_ptr<GameObject> GameObject::detachChild(GameObject* c) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == c) {
            auto keep = *it;
            children_.erase(it);
            if (scene_) scene_->treeChanged(*keep);
            return keep;
        }
    }
    return nullptr;
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
    if (p == parent_ || p == this) return;
    for (GameObject* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Read before relinking, while the old parent still determines them.
    Vec3 w = position();
    float r = rotation();
    std::shared_ptr<GameObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else if (scene_) {
        self = scene_->takeRoot(this);
    }
    // A free-standing object, such as a new shell in copyShell, is in no list, so ownership comes
    // from a shared pointer that must already exist.
    if (!self) self = shared_from_this();
    parent_ = p;
    if (p) {
        p->children_.push_back(self);
        if (p->scene_ && p->scene_ != scene_) p->scene_->treeChanged(*this);
    } else if (scene_) {
        scene_->roots_.push_back(self);
    }
    // The setters return early on equal bits, so without this mark a move that leaves the locals
    // alone would keep world values from the old parent.
    transformChanged();
    if (scene_) scene_->treeChanged(*this);
    // Scale is not compensated: the world scale follows the new parent.
    if (keepWorld) {
        setPosition(w);
        setRotation(r);
    }
    // Comes last so that activity hooks see the final parent and transform.
    if (scene_) propagateActivity();
}

// ---- templates -----------------------------------------------------------

namespace {
// Built on first use, so a template constructed during static initialization finds the list ready.
std::vector<const Template*>& templateList() {
    static std::vector<const Template*> list;
    return list;
}
}  // namespace

Template::Template(std::string rootName) : root_(std::make_shared<GameObject>(std::move(rootName))) {
    templateList().push_back(this);
}

// Shares the tree instead of copying it: an object added through one template shows up in the
// other.
Template::Template(const Template& o) : root_(o.root_) { templateList().push_back(this); }

Template::~Template() { std::erase(templateList(), this); }

const std::vector<const Template*>& Template::all() { return templateList(); }

// The parent's child list owns the new object; the returned pointer is borrowed.
GameObject* Template::create(std::string n, GameObject* parent) {
    GameObject* p = parent ? parent : root_.get();
    auto o = std::make_shared<GameObject>(std::move(n));
    o->parent_ = p;
    o->transformChanged();
    p->children_.push_back(o);
    if (p->scene_) p->scene_->treeChanged(*o);
    return o.get();
}

namespace {
std::shared_ptr<GameObject> copyShell(const GameObject& src, GameObject* parent, detail::RemapTable& map,
                                      std::vector<std::pair<const GameObject*, GameObject*>>& order);
}

// Needs two passes: a component may refer to an object later in the tree, so the map must be full
// before the first clone. Keeping the serials lets copied component handles resolve in the new
// tree.
std::shared_ptr<GameObject> Template::copyTree() const {
    detail::RemapTable map;
    std::vector<std::pair<const GameObject*, GameObject*>> order;
    auto root = copyShell(*root_, nullptr, map, order);
    // Declared after the map, so the slot is restored before the map is destroyed.
    detail::RemapScope scope(&map);
    for (auto& [src, dst] : order)
        for (auto& c : src->components()) dst->attach(c->clone(), c->serial());
    return root;
}

namespace {
// Records each object before its children, so components are later attached parent first.
std::shared_ptr<GameObject> copyShell(const GameObject& src, GameObject* /*parent*/, detail::RemapTable& map,
                                      std::vector<std::pair<const GameObject*, GameObject*>>& order) {
    auto o = std::make_shared<GameObject>(src.name);
    o->tag = src.tag;
    o->hidden = src.hidden;
    o->ui = src.ui;
    o->setLocalPosition(src.localPosition());
    o->setLocalRotation(src.localRotation());
    o->setLocalScale(src.localScale());
    if (!src.activeSelf()) o->setActive(false);  // outside a scene: flag only
    map[&src] = o;
    order.emplace_back(&src, o.get());
    for (auto& ch : src.children()) {
        auto c = copyShell(*ch, o.get(), map, order);
        // Passing false keeps the copied local values, which already are relative to this parent.
        c->setParent(o.get(), false);
    }
    return o;
}
}  // namespace

}  // namespace eng
