#pragma once
// Console command groups beyond the built-in ones.
namespace app {
class Console;
void addSaveCommands(Console& c);
}  // namespace app
