#include "engine/foundation/LogFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringList.h"

#include "platform/Folders.h"

namespace {
const char* const kRule = "-+++++++++++++++++++++++++++++++++++++++++++-";

std::string FormatNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}
} // namespace

TLogFile::TLogFile(const std::string& folder, const std::string& name, bool ignoreFlushMarker, const TLogHeader& header)
    : m_path(folder + name + "log.txt"), m_lastFlush(GFX::TMyTime::Now())
{
    namespace fs = std::filesystem;
    std::error_code error;

    TMyStringList previous;
    if (fs::exists(m_path, error))
        previous.LoadFromFile(m_path);

    fs::remove(m_path, error);
    // Readable by its owner only; the stream keeps the mode of the file it opens.
    platform::CreatePrivateFile(m_path);
    m_stream = std::make_unique<std::ofstream>(m_path, std::ios::out | std::ios::trunc | std::ios::binary);

    const int first = std::max(0, previous.Count() - kKeptLines);
    for (int i = first; i < previous.Count(); ++i)
        Log(previous.Lines()[static_cast<size_t>(i)]);

    if (!ignoreFlushMarker)
        m_immediateFlush = fs::exists(folder + "flushnow.txt", error);

    WriteHeader(header);
}

TLogFile::~TLogFile()
{
    Flush();
    m_stream->close();
    if (m_stream->fail())
        std::fprintf(stderr, "Log file %s could not be written completely\n", m_path.c_str());
}

void TLogFile::WriteHeader(const TLogHeader& header)
{
    WriteLine("");
    WriteLine("");
    WriteLine("");
    WriteLine(kRule);
    WriteLine(header.gameName + " Logfile");
    WriteLine("Start Date: " + FormatNow("%x") + " " + FormatNow("%X"));
    WriteLine(kRule);
    WriteLine("System: " + header.systemInformation);
    WriteLine(m_immediateFlush ? "Immediate Flush Enabled" : "Immediate Flush Disabled");
    WriteLine(kRule);
}

void TLogFile::WriteLine(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lineLock);
    *m_stream << text << '\n';
    if (m_immediateFlush)
        m_stream->flush();
}

void TLogFile::Log(const std::string& text)
{
    WriteLine(text);
    const int64_t sinceFlush = GFX::TMyTime::Now().ToMilliseconds() - m_lastFlush.ToMilliseconds();
    if (sinceFlush > kFlushIntervalMs)
        Flush();
}

void TLogFile::Flush()
{
    std::lock_guard<std::mutex> guard(m_lineLock);
    m_stream->flush();
    m_lastFlush = GFX::TMyTime::Now();
}

TMainLogFile::TMainLogFile(const std::string& saveDataFolder, const TLogHeader& header)
    : TLogFile(saveDataFolder, "main", false, header)
{
    GFX::SetMessageBoxLogSink([this](const std::string& line) { WriteLine(line); });
}

TMainLogFile::~TMainLogFile()
{
    // The newest main log owns the sink, as it owns the singleton pointer; an older one that goes
    // first must not leave the boxes without a log.
    if (GetSingleton() == this)
        GFX::SetMessageBoxLogSink({});
}
