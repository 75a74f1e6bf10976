#pragma once
#include <string>

#include "engine/engine.h"

namespace cumulo {

// The first scene object with this name, active or not; objects with hidden
// flags never match. Null if there is none. One copy for every behaviour that
// has to reach panels while they are hidden.
inline eng::GameObject* FindInActiveObjectByName(const std::string& name) {
    return eng::scene().findAnyByName(name);
}

}  // namespace cumulo
