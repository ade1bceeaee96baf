#pragma once

#include <atomic>
#include <string>

// The sound system's lines in the main log, and the mixer's error code they report: the parts of the
// sound player share one, stored after each mixer call that failed.
class TSoundLog
{
public:
    static void Log(const std::string& line);
    void StoreError();
    int GetLastError() const { return m_lastError; }

private:
    std::atomic<int> m_lastError{0};
};
