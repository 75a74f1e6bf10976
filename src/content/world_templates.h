#pragma once
// Templates of everything the world spawns.
#include <vector>

#include "content/builders.h"

namespace cumulo::content {

struct WorldTemplates {
    eng::TemplatePtr coin;
    eng::TemplatePtr cloud;                   // one template, eight looks
    eng::TemplatePtr powerUpItem;             // tagged "ActivarPoder"
    std::vector<eng::TemplatePtr> badCombos;  // bad-item combinations
    std::vector<eng::TemplatePtr> birdsRight, birdsLeft;
    eng::TemplatePtr alien;
    std::vector<eng::TemplatePtr> enemies;  // the other enemies, the boss among them
    eng::TemplatePtr missile;
    eng::TemplatePtr explosion, burst, pickup, revive, nearMiss;  // effects
    std::vector<eng::TemplatePtr> badItems;  // the single bad items the combinations draw from
    eng::TemplatePtr destructorBad;          // a short-lived zone that blows up the hazards around it
};

WorldTemplates makeWorldTemplates();

}  // namespace cumulo::content
