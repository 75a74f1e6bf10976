#pragma once
// Console command groups beyond the built-in ones.
#include <string>

namespace cumulo::replay {
struct Recording;
}

namespace app {
class Console;
void addSaveCommands(Console& c);
void addRunCommands(Console& c);
void addMenuCommands(Console& c);
void addScreenshotCommand(Console& c);
void addSoakCommands(Console& c);
void addFocusCommands(Console& c);
void addAudioCommands(Console& c);
class StateView;
void addReplayCommands(Console& c, StateView& view);
void addGoalsCommands(Console& c);
// Empty when the last run played ended as `r` was recorded; otherwise why not, one line.
std::string replayDeparture(const cumulo::replay::Recording& r);
// `--headless --replay FILE`: plays it and prints the final state; the exit code.
int playReplayHeadless(Console& c, const std::string& path);
}  // namespace app
