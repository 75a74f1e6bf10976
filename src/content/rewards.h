#pragma once
#include "content/builders.h"

namespace cumulo::content {

// The start-up object: created first in the scene so its start-up sequence
// runs before any other behaviour. Also hands the advert unit settings to the
// advert holders.
void buildStartup(SceneParts& parts);

// Advert overlay, video and link rewards, the rating prompt and web links.
// Built last: it wires into controls the other builders made (found by name;
// a missing one is skipped) and its advert overlay must be drawn on top.
void buildRewards(SceneParts& parts);

}  // namespace cumulo::content
