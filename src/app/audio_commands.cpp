// Console commands for listening tests: a coin column on demand, and any
// sound effect played once.
#include <string>

#include "app/commands.h"
#include "app/console.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "game/world/spawners.h"

namespace app {

void addAudioCommands(Console& c) {
    c.add("spawn-coins", [&c](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: spawn-coins N"};
        const double n = Console::number(a[0]);
        if (n < 1 || n > 200 || n != static_cast<int>(n))
            throw ScriptError{2, "spawn-coins: N is a whole number from 1 to 200"};
        eng::Scene& s = c.engine().scene();
        eng::GameObject* p = s.find("PlayerJugador1");
        cumulo::CoinGenerador* gen = nullptr;
        s.forEach([&](eng::GameObject& o) {
            if (!o.hidden && o.activeInHierarchy()) gen = o.get<cumulo::CoinGenerador>();
            return gen == nullptr;
        });
        if (!p || !p->activeInHierarchy() || !gen || !gen->coin)
            throw ScriptError{2, "spawn-coins: no run in progress"};
        // The character's own lane, from a little above it upward: it flies
        // through every coin, one chime per coin, as through a spawned column.
        const eng::Vec3 at = p->position();
        for (int k = 1; k <= static_cast<int>(n); ++k)
            s.instantiate(*gen->coin,
                          {at.x, at.y + 1.0f + cumulo::CoinGenerador::kPaso * static_cast<float>(k), 0}, 0,
                          gen->gameObject());
    });
    c.add("play-sound", [&c](const Console::Args& a) {
        if (a.size() != 1) throw ScriptError{2, "usage: play-sound CLIP"};
        if (!c.engine().clipLength || c.engine().clipLength(a[0]) <= 0)
            throw ScriptError{2, "play-sound: no sound '" + a[0] + "'"};
        eng::Scene& s = c.engine().scene();
        eng::GameObject* o = s.find("SonidoConsola");
        if (!o) o = s.create("SonidoConsola");
        auto* src = o->get<eng::AudioSource>();
        if (!src) src = o->add<eng::AudioSource>();
        src->clip = a[0];
        src->play();
    });
}

}  // namespace app
