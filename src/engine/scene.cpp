/*
 * Keeps the tree of live objects, their lookup lists and the order of their life-cycle hooks.
 * create and instantiate link an object into the tree and mark affected lists stale before
 * entering it into the scene; registerComponent files components by type. tagged and named rebuild
 * a stale list on its next use, and the public finders filter the result. Destruction is queued,
 * then carried out by processDestroys: hooks run, components are marked dead, compact drops the
 * raw pointers to them, and last the memory is freed.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/components.h"
#include "engine/engine.h"

namespace eng {

Scene::~Scene() {
    // Teardown runs no hooks: mark everything dead first.
    forEach([](GameObject& o) {
        for (auto& c : o.components_) c->dead_ = true;
        return true;
    });
    roots_.clear();
    tagIndex_.clear();
    nameIndex_.clear();
}

// The parent, or roots_ when there is none, holds the owning pointer; the caller gets a plain one.
GameObject* Scene::create(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(std::move(name));
    o->parent_ = parent;
    o->transformChanged();
    if (parent)
        parent->children_.push_back(o);
    else
        roots_.push_back(o);
    treeChanged(*o);
    o->enterScene(this);
    o->propagateActivity();
    return o.get();
}

// Runs the created and activated hooks of a subtree, parents before children and components in
// their list order.
void Scene::initialHooks(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // By index, with the size read anew, because a hook may add a component and so move the
    // vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->isBehaviour() || c->dead_) continue;
        auto* b = static_cast<Behaviour*>(c);
        // An earlier component's hook may have deactivated the object; the remaining components
        // and the children then get no hooks from this pass.
        if (!o.activeInHierarchy()) return;
        if (!b->created_) {
            // Set before the hook runs, so a nested pass over the same object does not create it
            // twice.
            b->created_ = true;
            mayStart();
            b->onCreated();
        }
        if (o.activeInHierarchy() && !b->enabledState_ && !b->dead_) {
            b->enabledState_ = true;
            mayStart();
            b->onActivated();
        }
    }
    // A copy that also shares ownership: hooks may add or detach children while this loop runs.
    auto kids = o.children_;
    for (auto& ch : kids) initialHooks(*ch);
}

void Scene::begin() {
    if (!building_) return;
    // Cleared before the hooks, so objects they create are no longer treated as part of the build,
    // and a second begin() does nothing.
    building_ = false;
    auto rs = roots_;
    for (auto& r : rs) initialHooks(*r);
}

GameObject* Scene::instantiate(const Template& t, Vec3 position, float rotation, GameObject* parent) {
    auto root = t.copyTree();
    GameObject* raw = root.get();
    raw->parent_ = parent;
    raw->transformChanged();
    if (parent)
        parent->children_.push_back(root);
    else
        roots_.push_back(root);
    treeChanged(*raw);
    // Position and rotation are set after linking to the parent and before the hooks, so onCreated
    // already sees the copy in its place.
    raw->setPosition(position);
    raw->setRotation(rotation);
    raw->enterScene(this);
    raw->propagateActivity();  // created and activated hooks, inside this call
    return raw;
}

// The stack is local, unlike walk's, so `fn` may do lookups or start another walk. It holds plain
// pointers, so `fn` must not free objects still waiting on it.
void Scene::forEach(const std::function<bool(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!fn(*o)) return;
        auto& ch = o->children();
        // Pushed in reverse so they pop in order: A with children B and C pushes C, B and visits
        // A, B, C. This happens after `fn`, so children it adds to this object are visited too.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
}

void Scene::treeChanged(const GameObject& subtree) {
    // Nothing has been looked up yet, so there is no list to mark and the recursion is spared.
    if (tagIndex_.empty() && nameIndex_.empty()) return;
    for (TagList& l : tagIndex_)
        if (subtree.tag == l.tag) l.stale = true;
    if (auto it = nameIndex_.find(subtree.name); it != nameIndex_.end()) it->second.stale = true;
    for (auto& ch : subtree.children()) treeChanged(*ch);
}

void Scene::tagChanged(const std::string& from, const std::string& to) {
    for (TagList& l : tagIndex_)
        if (l.tag == from || l.tag == to) l.stale = true;
}

// The result lives inside tagIndex_, and the first lookup of another tag may move that vector's
// elements. Finish with the reference before looking up a new tag.
const std::vector<GameObject*>& Scene::tagged(const std::string& tag) const {
    auto it = std::find_if(tagIndex_.begin(), tagIndex_.end(), [&](const TagList& l) { return l.tag == tag; });
    if (it == tagIndex_.end()) {
        tagIndex_.push_back({tag, true, {}});
        it = tagIndex_.end() - 1;
    }
    TagList& list = *it;
    if (list.stale) {
        list.stale = false;
        list.objects.clear();
        walk([&](GameObject& o) {
            if (o.tag == tag) list.objects.push_back(&o);
            return true;
        });
    }
    return list.objects;
}

const std::vector<GameObject*>& Scene::named(const std::string& name) const {
    // A first lookup inserts an entry whose stale flag starts true, so it is filled just below.
    // Names without a match keep an empty list and cost no further walk.
    TagList& list = nameIndex_[name];
    if (list.stale) {
        list.stale = false;
        list.objects.clear();
        walk([&](GameObject& o) {
            if (o.name == name) list.objects.push_back(&o);
            return true;
        });
    }
    return list.objects;
}

bool Scene::reachable(const GameObject& o) {
    if (o.hidden) return false;
    for (const GameObject* a = &o; a; a = a->parent())
        if (!a->activeInHierarchy()) return false;
    return true;
}

GameObject* Scene::findAnyByName(const std::string& name) const {
    for (GameObject* o : named(name))
        if (!o->hidden) return o;
    return nullptr;
}

GameObject* Scene::find(const std::string& name) const {
    // The list also holds inactive and hidden objects, so activity can change without making it
    // stale; it is tested here at each lookup. The first match in pre-order wins.
    for (GameObject* o : named(name))
        if (reachable(*o)) return o;
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (GameObject* o : tagged(tag))
        if (reachable(*o)) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    // A list of its own, which later index rebuilds do not touch while the caller loops over it.
    std::vector<GameObject*> out;
    for (GameObject* o : tagged(tag))
        if (reachable(*o)) out.push_back(o);
    return out;
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    forEach([&](GameObject&) {
        ++n;
        return true;
    });
    return n;
}

void Scene::registerComponent(Component* c) {
    if (c->isBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // A behaviour registered again keeps its first order number and is not listed twice.
        if (b->registered_) return;
        b->registered_ = true;
        b->scene_ = this;
        b->order_ = nextOrder_++;
        behaviours_.push_back(b);
        unstarted_.push_back(b);
        unsigned own = b->ownSteps();
        // Being listed here is what gets a behaviour visited by the frame phase, so ownSteps must
        // report the hook by now.
        if (own & Component::kOwnFrame) frames_.push_back(b);
        if ((own & Component::kOwnLateFrame) && !b->noLateFrame_) lateFrames_.push_back(b);
        mayStart();
    } else if (auto* col = componentAs<Collider>(c)) {  // final types: a type compare, no cast
        colliders_.push_back(col);
    } else if (auto* a = componentAs<Animator>(c)) {
        animators_.push_back(a);
    } else if (auto* s = componentAs<AudioSource>(c)) {
        audio_.push_back(s);
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
        cameras_.push_back(cam);
    }
}

// At time 10 a delay of 2 is due at 12. Zero or less goes straight to the queue that the next
// processDestroys empties.
void Scene::queueDestroy(GameObject* o, float delay) {
    if (delay > 0)
        timedDestroys_.push_back({ObjRef(o), engine_->time().time + delay});
    else
        destroyQueue_.push_back(ObjRef(o));
}

void Scene::queueRemove(Component* c) { removeQueue_.push_back(c); }

std::shared_ptr<GameObject> Scene::takeRoot(GameObject* o) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == o) {
            // This copy keeps the object alive past the erase, which may drop the last other
            // owner.
            auto keep = *it;
            roots_.erase(it);
            treeChanged(*keep);
            return keep;
        }
    }
    return nullptr;
}

namespace {
void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& ch : o.children()) collect(*ch, out);
}
}  // namespace

void Scene::processDestroys() {
    double now = engine_->time().time;
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        // The small margin absorbs rounding: at time 2.0 an entry due at 2.0000005 goes now rather
        // than a frame later.
        if (it->at <= now + 1e-6) {
            // The handle is empty if the object went earlier by another route; the entry is then
            // just dropped.
            if (GameObject* o = it->obj.get()) o->destroy();
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Hooks of destroyed objects may destroy more; a bounded number of rounds.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !removeQueue_.empty()); ++round) {
        // Both queues are taken over first, so whatever the hooks queue lands in fresh ones for
        // the next round. Anything left after 16 rounds waits for the next call.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        auto removes = std::move(removeQueue_);
        removeQueue_.clear();

        std::vector<std::shared_ptr<GameObject>> doomed;
        for (auto& ref : queue) {
            GameObject* o = ref.get();
            if (!o) continue;
            // Skip an object whose ancestor is going too: the ancestor takes it along.
            bool ancestorQueued = false;
            for (GameObject* a = o->parent_; a; a = a->parent_)
                if (a->destroyPending_) ancestorQueued = true;
            if (ancestorQueued) continue;
            std::vector<GameObject*> tree;
            collect(*o, tree);
            // Deactivated hooks first (as for a deactivation), then destroyed hooks.
            if (o->activeInHierarchy()) {
                o->activeSelf_ = false;
                o->refreshActivity(false);
            }
            for (GameObject* t : tree) {
                for (std::size_t i = 0; i < t->components_.size(); ++i) {
                    Component* c = t->components_[i].get();
                    if (!c->isBehaviour() || c->dead_) continue;
                    auto* b = static_cast<Behaviour*>(c);
                    // A behaviour whose onCreated has not run gets no onDestroyed either.
                    if (b->created_) b->onDestroyed();
                }
            }
            // Marked after the hooks of the whole tree, so a hook can still reach components
            // elsewhere in it that are not yet dead.
            for (GameObject* t : tree)
                for (auto& c : t->components_) c->dead_ = true;
            std::shared_ptr<GameObject> keep = o->parent_ ? o->parent_->detachChild(o) : takeRoot(o);
            if (keep) doomed.push_back(std::move(keep));
        }
        std::vector<std::unique_ptr<Component>> removedComps;
        for (Component* c : removes) {
            GameObject* owner = c->owner_;
            // A component whose object was destroyed above is still held by `doomed`, so its flag
            // can be read; it had its hooks there. The flag also skips a component queued twice.
            if (!owner || c->dead_) continue;
            if (c->isBehaviour()) {
                auto* b = static_cast<Behaviour*>(c);
                if (b->enabledState_) {
                    b->enabledState_ = false;
                    // Its routines are stopped before onDeactivated, so that hook runs with the
                    // earlier ones already gone.
                    engine_->stopRoutines(b);
                    b->onDeactivated();
                }
                if (b->created_) b->onDestroyed();
            }
            c->dead_ = true;
            for (auto it = owner->components_.begin(); it != owner->components_.end(); ++it) {
                if (it->get() == c) {
                    // Moved out rather than erased in place: the component has to outlive
                    // compact(), which still reads it.
                    removedComps.push_back(std::move(*it));
                    owner->components_.erase(it);
                    break;
                }
            }
        }
        // compact() reads dead_ through the registries' plain pointers, so it must come before the
        // two vectors free their objects.
        if (!doomed.empty() || !removedComps.empty()) compact();
        // doomed and removedComps free their objects here.
    }
}

// erase_if keeps the order of what stays, so the registries remain in creation order and the
// shorter behaviour lists remain subsequences of behaviours_. A new registry of plain component
// pointers needs its own line here.
void Scene::compact() {
    // One pass: the dead are forgotten in creation order as they leave.
    std::erase_if(behaviours_, [this](Behaviour* b) {
        if (!b->dead_) return false;
        engine_->forgetBehaviour(b);
        return true;
    });
    std::erase_if(unstarted_, [](Behaviour* b) { return b->dead_; });
    std::erase_if(frames_, [](Behaviour* b) { return b->dead_; });
    std::erase_if(lateFrames_, [](Behaviour* b) { return b->dead_; });
    std::erase_if(colliders_, [](Collider* c) { return c->dead_; });
    std::erase_if(animators_, [](Animator* a) { return a->dead_; });
    std::erase_if(audio_, [](AudioSource* a) { return a->dead_; });
    std::erase_if(cameras_, [](Camera* c) { return c->dead_; });
    engine_->purgeDeadColliders();
}

}  // namespace eng
