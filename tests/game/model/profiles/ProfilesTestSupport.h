#pragma once

// Shared pieces of the profile tests: a hand-written archive builder (independent of the codec),
// a fake game host for the play-time count and the player log, the frame clock, and a data folder
// with the test's level and rank indexes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Signal.h"
#include "game/model/ProgressHost.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TempFolder.h"

namespace profilestest {

// Little-endian archive bytes, written out by hand as a fixture is.
class Bytes
{
public:
    Bytes& U8(uint8_t value)
    {
        m_bytes.push_back(char(value));
        return *this;
    }
    Bytes& I32(int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            U8(uint8_t(uint32_t(value) >> shift));
        return *this;
    }
    Bytes& Str(const std::string& text)
    {
        I32(int32_t(text.size()));
        m_bytes += text;
        return *this;
    }
    // Class information: not tracked, then the version.
    Bytes& Class(uint8_t version) { return U8(0).U8(version); }
    // 22, "serialization::archive", library 3, sizes of int, long, float, double, the integer 1.
    Bytes& Header() { return Str("serialization::archive").U8(3).U8(4).U8(4).U8(4).U8(8).I32(1); }
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

inline void SetClockMs(int64_t milliseconds)
{
    GFX::SetFrameClockFromTicks(uint32_t(milliseconds));
}

class FakeHost : public NoNo::IProgressHost
{
public:
    FakeHost() : m_second(std::make_shared<GFX::TSignal0>()) {}

    std::shared_ptr<GFX::TConnection> ConnectSecondListener(GFX::TTrackableListener* listener,
                                                            std::function<void()> handler) override
    {
        return m_second->Connect(listener, std::move(handler));
    }
    bool IsWindowActive() const override { return active; }
    GFX::TMyTime GetLastInputTime() const override { return GFX::TMyTime::FromMilliseconds(lastInputMs); }
    void OpenPlayerLog() override { ++logOpenings; }
    void WritePlayerLog(const std::string& text) override { logLines.push_back(text); }

    void EmitSecond() { m_second->Emit(); }

    bool active = true;
    int32_t lastInputMs = 0;
    int logOpenings = 0;
    std::vector<std::string> logLines;

private:
    std::shared_ptr<GFX::TSignal0> m_second;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

using testsupport::ReadWholeFile;

// A main log in its own folder, so a test can read what the profile code logged.
class CapturedMainLog
{
public:
    CapturedMainLog() : m_log(std::make_unique<TMainLogFile>(m_folder.Path())) {}
    std::string Text()
    {
        m_log->Flush();
        return ReadWholeFile(m_log->GetPath());
    }

private:
    testsupport::TempFolder m_folder{"mainlog"};
    std::unique_ptr<TMainLogFile> m_log;
};

} // namespace profilestest
