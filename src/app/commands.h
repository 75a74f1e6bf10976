#pragma once
// Console command groups beyond the built-in ones.
namespace app {
class Console;
void addSaveCommands(Console& c);
void addRunCommands(Console& c);
void addMenuCommands(Console& c);
void addScreenshotCommand(Console& c);
void addSoakCommands(Console& c);
void addAudioCommands(Console& c);
}  // namespace app
