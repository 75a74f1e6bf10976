#include "game/replay/recording_platform.h"

#include "game/replay/replay_state.h"

namespace cumulo {

// The replay state is looked up on every call: a reset replaces it.
void RecordingPlatform::pollInput(eng::InputState& in) {
    replayState().recorder.setInPoll(true);
    real_.pollInput(in);
    replayState().recorder.setInPoll(false);
    replayState().readInput(in);
}

void RecordingPlatform::openUrl(const std::string& url) {
    // A replay re-taps the links of its run: the page was opened once already.
    if (replayState().playing()) return;
    real_.openUrl(url);
}

}  // namespace cumulo
