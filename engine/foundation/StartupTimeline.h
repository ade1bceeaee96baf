#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Where a start spends its time: the start path marks its steps as they end, and the marks go to the
// main log as "Start-up: <step> at <n> ms" once the first screen is drawn (tools/measure-idle.sh
// prints them). Times count from the moment the process was made, so the loader and the toolkit's
// own start are in the first step. Main thread only.
namespace GFX::StartupTimeline {

// Records that a step ended now. Steps after the first drawn screen are recorded as well, until
// WriteToMainLog.
void Mark(const std::string& step);
// Milliseconds since the process was made.
int64_t MillisecondsSinceProcessStart();
// The marks so far, oldest first.
std::vector<std::pair<std::string, int64_t>> GetMarks();
// Writes the marks to the main log (when there is one) and forgets them.
void WriteToMainLog();

} // namespace GFX::StartupTimeline
