#include "content/background.h"

namespace cumulo::content {

void buildBackground(SceneParts& parts) {
    parts.camaras13 = parts.scene.create("Camaras13");
}

void buildAudio(SceneParts&) {}

}  // namespace cumulo::content
