/*
 * Logs a load error as it is constructed, so code that catches one need not log it again.
 */
#include "game/model/LevelLoadError.h"

#include "engine/foundation/LogFile.h"

namespace NoNo {

TLevelLoadError::TLevelLoadError(const std::string& message) : TGeneralException(message)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->Log("Level load error: " + message);
}

} // namespace NoNo
