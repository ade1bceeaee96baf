/*
 * Passes sound lines to the main log, dropping them while none exists, and keeps the mixer's error
 * code.
 */
#include "engine/audio/SoundLog.h"

#include "engine/foundation/LogFile.h"
#include "platform/audio/AudioMixer.h"

void TSoundLog::Log(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

void TSoundLog::StoreError()
{
    m_lastError = static_cast<int>(platform::audio::AudioMixer::GetLastError());
}
