/*
 * Tells the engine to open or close the panel's object as it is activated or deactivated.
 */
#include "engine/panels.h"

#include "engine/engine.h"

namespace eng {

void Panel::onActivated() { engine().openPanel(gameObject()); }
void Panel::onDeactivated() { engine().closePanel(gameObject()); }

}  // namespace eng
