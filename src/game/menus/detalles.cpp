/*
 * Behaviours that reflect the saved coins and the second character's unlock in the menus, plus a
 * tap that is passed on to another object. They read the save data anew on each tap or frame
 * instead of being notified, so a change shows at the next check.
 */
#include "game/menus/detalles.h"

#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/i18n/load_palabra.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

std::string ShowShortfall::Falta(int precio, int coins) {
    // Widened before subtracting, so extreme values cannot overflow int. A price of 1600 with 1000
    // coins gives 600; a surplus gives "0".
    long long falta = static_cast<long long>(precio) - coins;
    return falta > 0 ? std::to_string(falta) : "0";
}

std::string ShowShortfall::Frase(int precio, int coins) {
    return textWith("faltanMonedas", "You need {0} more coins.", {{"0", Falta(precio, coins)}});
}

void ShowShortfall::onTapped() {
    int coins = game().saveLoad.datos->coin;
    if (coins >= precio) return;
    if (eng::TextLabel* p = precioTexto.get()) p->text = std::to_string(precio);
    if (eng::TextLabel* f = faltaTexto.get()) f->text = Frase(precio, coins);
}

void AffordableLook::onLateFrame() {
    // Own colours are collected once, before any dimming, by walking the object and all its
    // descendants. Children added later are not covered.
    if (!taken_) {
        taken_ = true;
        std::vector<eng::GameObject*> todo{gameObject()};
        while (!todo.empty()) {
            eng::GameObject* o = todo.back();
            todo.pop_back();
            if (auto* s = o->get<eng::Sprite>()) sprites_.emplace_back(eng::CompRef<eng::Sprite>(s), s->color);
            if (auto* l = o->get<eng::TextLabel>())
                labels_.emplace_back(eng::CompRef<eng::TextLabel>(l), l->color);
            for (auto& c : o->children()) todo.push_back(c.get());
        }
    }
    const bool short_ = game().saveLoad.datos->coin < precio;
    // Colours are written only when affordability flips. Coins equal to the price count as enough,
    // as in ShowShortfall.
    if (short_ == dimmed_) return;
    dimmed_ = short_;
    for (auto& [ref, own] : sprites_)
        if (eng::Sprite* s = ref.get())
            s->color = short_ ? eng::Color{own.r * kDim, own.g * kDim, own.b * kDim, own.a * kDim} : own;
    for (auto& [ref, own] : labels_)
        if (eng::TextLabel* l = ref.get())
            l->color = short_ ? eng::Color{own.r, own.g, own.b, own.a * kDim} : own;
}

void ByUnlock::Aplicar() {
    if (eng::GameObject* b = bloqueado.get()) b->setActive(!game().saveLoad.datos->player2Unlock);
}

// Takes the current state as the starting point, so an unlock made before activation is not
// celebrated.
void UnlockCelebration::onActivated() { antes_ = game().saveLoad.datos->player2Unlock; }

void UnlockCelebration::onFrame() {
    bool ahora = game().saveLoad.datos->player2Unlock;
    if (ahora && !antes_) {
        if (eng::GameObject* f = fiesta.get()) {
            f->setActive(false);
            f->setActive(true);  // starts over
        }
        eng::AudioSource* a = audio.get();
        if (a && game().configEstatic.isSonido) a->play();
    }
    antes_ = ahora;
}

void ControlTap::onTapped() { invoke(&ControlTap::Tocar, 0.0f, "Tocar"); }

void ControlTap::Tocar() {
    eng::GameObject* o = objetivo.get();
    if (!o) return;
    // Checked in the delayed call, not in onTapped, so a prompt opened by the same tap already
    // counts. One visible entry is enough to stop the tap.
    for (const eng::ObjRef& p : unlessShown)
        if (p && p->activeInHierarchy()) return;
    // By index: a tapped behaviour may add components to its object.
    for (std::size_t i = 0; i < o->components().size(); ++i)
        if (o->components()[i]->isBehaviour() && !o->components()[i]->isDead())
            static_cast<eng::Behaviour*>(o->components()[i].get())->onTapped();
}

}  // namespace cumulo
