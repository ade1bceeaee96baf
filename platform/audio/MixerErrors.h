#pragma once

#include <string>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {
// The mixer's last error, one per calling thread, as AudioMixer::GetLastError reports it. Every call of
// the mixer's interface ends with one of these two.

// Records the error (its description when no message is given); always false, so a failing call can
// return it.
bool Fail(AudioError code, std::string message = std::string());
void Succeed();

AudioError LastErrorCode();
const std::string& LastErrorMessage();
} // namespace platform::audio
