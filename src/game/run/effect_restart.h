#pragma once
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// Replays a clip of its object's animator each time the object is shown, so
// an effect starts over whenever its owner switches it off and on again.
class EffectRestart : public eng::Cloneable<EffectRestart, eng::Behaviour> {
public:
    std::string clip;

    void onActivated() override {
        if (auto* a = gameObject()->get<eng::Animator>()) a->setTrigger(clip);
    }
};

}  // namespace cumulo
