/*
 * Maps each error code to a fixed English phrase through one switch and keeps no state. The
 * phrases are string literals, so the returned pointer stays valid for the whole run and must not
 * be freed.
 */
#include "platform/audio/AudioTypes.h"

namespace platform::audio {
const char* DescribeError(AudioError error)
{
    switch (error) {
    case AudioError::Ok:
        return "no error";
    case AudioError::Memory:
        return "out of memory";
    case AudioError::FileOpen:
        return "the file could not be opened";
    case AudioError::Driver:
        return "no audio driver";
    case AudioError::BadHandle:
        return "invalid handle";
    case AudioError::Format:
        return "unsupported sample format";
    case AudioError::Init:
        return "the mixer is not initialised";
    case AudioError::Start:
        return "the output could not be started";
    case AudioError::Already:
        return "already initialised";
    case AudioError::NoChannel:
        return "no free channel";
    case AudioError::IllegalType:
        return "the handle is of the wrong kind";
    case AudioError::IllegalParam:
        return "an argument is out of range";
    case AudioError::NoPlay:
        return "the channel is not playing";
    case AudioError::Empty:
        return "the file holds no sound";
    case AudioError::FileFormat:
        return "unknown or damaged file format";
    // Shares the final return with values that match no enumerator, such as 4 cast to AudioError,
    // so the result is never null.
    case AudioError::Unknown:
        break;
    }
    return "unknown error";
}
} // namespace platform::audio
