#pragma once

#include <string>

namespace GFX {

// Developer lines in the main log (the command line's --verbose): what a scripted player needs to find
// its way, such as where the shown controls and the board stand. Off unless asked for.
void SetDeveloperLogLines(bool on);
// On, and a main log is there to take them.
bool WritesDeveloperLogLines();

// Writes the line into the main log when one exists.
void WriteMainLogLine(const std::string& line);

} // namespace GFX
