#pragma once
// A near miss, felt: a hazard that passes the character close by without
// touching it leaves a flourish where it went by (not under the
// reduced-motion switch, nor while a power makes the character immune).
#include <unordered_map>

#include "engine/object.h"

namespace cumulo {

class NearMiss : public eng::Cloneable<NearMiss, eng::Behaviour> {
public:
    eng::TemplatePtr flourish;  // a short effect that removes itself
    float body = 0.45f;         // the character's half width, as its trigger
    float near = 0.5f;          // world units between the two edges that count as close
    int shown = 0;              // flourishes so far, for tests

    void onFrame() override;

private:
    std::unordered_map<const eng::GameObject*, bool> ahead_;  // hazards still above the character
};

}  // namespace cumulo
