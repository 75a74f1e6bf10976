// The console's view of the music: each track's playing flag and volume.
#include "app/state.h"
#include "engine/engine.h"
#include "game/audio/control_music.h"

namespace app {

// Adds a "music" section to the state view whose callback searches the scene afresh each time it
// runs. The callback keeps a reference to the engine, so the engine must outlive the section.
void addAudioState(StateView& v, eng::Engine& e);

void addAudioState(StateView& v, eng::Engine& e) {
    v.addSection("music", [&e] {
        const cumulo::ControlMusic* cm = nullptr;
        e.scene().forEach([&](eng::GameObject& o) {
            if (o.hidden) return true;
            cm = o.get<cumulo::ControlMusic>();
            // The walk goes on while this is true, so it ends at the first unhidden object with
            // the component.
            return cm == nullptr;
        });
        auto track = [](const eng::CompRef<eng::AudioSource>& t) {
            const eng::AudioSource* a = t.get();
            // A track with no source has a null volume, which tells it from a stopped one.
            if (!a) return json{{"playing", false}, {"volume", nullptr}};
            return json{{"playing", a->isPlaying()}, {"volume", floatJson(a->volume)}};
        };
        if (!cm) return json{{"menu", nullptr}, {"run", nullptr}, {"boss", nullptr}};
        return json{
            {"menu", track(cm->audioMenu)}, {"run", track(cm->audioJugando)}, {"boss", track(cm->audioJefe)}};
    });
}

}  // namespace app
