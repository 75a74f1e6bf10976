#pragma once
#include "engine/ads.h"
#include "engine/engine.h"

namespace cumulo {

// The back key went down in this frame and reaches the game: while an advert
// has the screen the key is the advert's, as on a phone, so no menu, pause
// or panel under it reacts.
inline bool TeclaAtras() {
    return eng::input().pressed(eng::Action::Back) && !eng::adService().showing().active;
}

}  // namespace cumulo
