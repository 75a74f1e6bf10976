#include "content/world_templates.h"

namespace cumulo::content {

WorldTemplates makeWorldTemplates() { return {}; }

void addWorldGenerators(const Maker&, eng::GameObject*, eng::GameObject*, const WorldTemplates&) {}

}  // namespace cumulo::content
