#include "content/powers_content.h"

namespace cumulo::content {

void addPowers(const Maker&, eng::GameObject*, eng::GameObject*, const WorldTemplates&) {}

}  // namespace cumulo::content
