/*
 * Keeps a separate last error for each thread, so a failure on one thread does not disturb what
 * another reads.
 */
#include "platform/audio/MixerErrors.h"

#include <utility>

namespace platform::audio {
namespace {
struct ErrorState
{
    AudioError code = AudioError::Ok;
    std::string message;
};
thread_local ErrorState t_error;
} // namespace

bool Fail(AudioError code, std::string message)
{
    t_error.code = code;
    t_error.message = message.empty() ? DescribeError(code) : std::move(message);
    return false;
}

void Succeed()
{
    t_error.code = AudioError::Ok;
    t_error.message.clear();
}

AudioError LastErrorCode()
{
    return t_error.code;
}

// Refers to the calling thread's own string, whose text changes with that thread's next Fail or
// Succeed.
const std::string& LastErrorMessage()
{
    return t_error.message;
}
} // namespace platform::audio
