/*
 * Keeps a text log whose new file starts with the end of the previous one. The constructor fixes
 * the order: TakeOverPrevious reads the old end into memory, OpenNewFile replaces the file, the
 * kept lines are written back, and the header follows. If either step fails, m_writing stays false
 * and WriteLine drops its text. Lines reach the stream through WriteLine under m_lineLock, and Log
 * adds a flush by frame time. TMainLogFile also makes itself the sink for message box texts.
 */
#include "engine/foundation/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <optional>

#include "engine/foundation/MessageBox.h"

#include "platform/Folders.h"
#include "platform/LeftoverFiles.h"

namespace {
const char* const kRule = "-+++++++++++++++++++++++++++++++++++++++++++-";
const char* const kNoLogThere = "this run keeps no log there";

// The lines of a previous log's end as the line list reads a file ("\r\n" is one line end; a last line
// without an end counts when it is not empty), the last kKeptLines of them. An end that begins inside
// a line starts after that line.
std::vector<std::string> KeptLines(const std::string& bytes, bool whole)
{
    std::size_t begin = 0;
    if (!whole) {
        // The cut-off first line goes up to and including its line end, so "lf\nabc\n" keeps only
        // "abc". With no line end in the bytes nothing is kept.
        const std::size_t first = bytes.find('\n');
        begin = first == std::string::npos ? bytes.size() : first + 1;
    }
    std::deque<std::string> lines;
    while (begin < bytes.size()) {
        const std::size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(begin));
            break;
        }
        std::string line = bytes.substr(begin, end - begin);
        // One carriage return is taken off, and only from a line that had its line end; the
        // unfinished last line above is kept byte for byte.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (lines.size() > std::size_t(TLogFile::kKeptLines))
            lines.pop_front();
        begin = end + 1;
    }
    // The break for an unfinished last line skips the trim inside the loop, so the list can be one
    // too long here, and a single removal is enough.
    if (lines.size() > std::size_t(TLogFile::kKeptLines))
        lines.pop_front();
    return std::vector<std::string>(lines.begin(), lines.end());
}

std::string FormatNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    // strftime returns 0 when the result does not fit the buffer, which makes the string empty.
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}
} // namespace

TLogFile::TLogFile(const std::string& folder, const std::string& name, bool ignoreFlushMarker, const TLogHeader& header)
    : m_path(folder + name + "log.txt"), m_stream(std::make_unique<std::ofstream>()), m_lastFlush(GFX::TMyTime::Now())
{
    // No value means the path must be left alone; an empty list means a new log may start with
    // nothing to carry over.
    const std::optional<std::vector<std::string>> previous = TakeOverPrevious();
    if (previous) {
        const std::string problem = OpenNewFile();
        m_writing = problem.empty();
        if (!m_writing)
            m_warning = "The log " + m_path + " cannot be written (" + problem + "); " + kNoLogThere;
    }
    // Printed only now because a failed OpenNewFile replaces the warning from setting a file
    // aside; one message covers both steps.
    if (!m_warning.empty())
        std::fprintf(stderr, "%s\n", m_warning.c_str());
    if (!m_writing)
        return;

    // m_immediateFlush is still false here, so writing back up to 5000 lines does not flush after
    // each of them.
    for (const std::string& line : *previous)
        Log(line);

    if (!ignoreFlushMarker) {
        // With an error code exists does not throw for a file system error but returns false, so a
        // marker that cannot be checked counts as absent.
        std::error_code error;
        m_immediateFlush = std::filesystem::exists(folder + "flushnow.txt", error);
    }

    // The header reports m_immediateFlush, so it has to come after the marker check.
    WriteHeader(header);
}

std::optional<std::vector<std::string>> TLogFile::TakeOverPrevious()
{
    // Either outcome leaves a warning, but only a successful move returns a list and so lets the
    // constructor open a new file.
    const auto setAside = [this](const std::string& what) -> std::optional<std::vector<std::string>> {
        const std::string aside = platform::SetFileAside(m_path);
        if (aside.empty()) {
            // errno is copied into a string before the message is built, as the allocations there
            // could change it.
            const std::string reason = std::strerror(errno);
            m_warning = "The log " + m_path + " " + what + " and cannot be set aside (" + reason + "); " + kNoLogThere;
            return std::nullopt;
        }
        m_warning = "The log " + m_path + " " + what + "; it is kept as " + aside + " and a new log begun";
        return std::vector<std::string>();
    };

    const platform::PathKind kind = platform::GetPathKind(m_path);
    // Taken directly after GetPathKind for the same reason; only the Unknown case uses it.
    const std::string examineError = std::strerror(errno);
    switch (kind) {
    case platform::PathKind::Missing:
        return std::vector<std::string>();
    case platform::PathKind::RegularFile:
        break;
    case platform::PathKind::Link: {
        std::error_code error;
        // If the link cannot be read the target is empty, and the message leaves out the " to ..."
        // part.
        const std::string target = std::filesystem::read_symlink(m_path, error).string();
        return setAside("was a link" + (target.empty() ? std::string() : " to " + target) + ", not a file");
    }
    case platform::PathKind::Folder:
        m_warning = "The log " + m_path + " is a folder; " + kNoLogThere;
        return std::nullopt;
    case platform::PathKind::Other:
        m_warning = "The log " + m_path + " is not a file; " + kNoLogThere;
        return std::nullopt;
    case platform::PathKind::Unknown:
        m_warning = "The log " + m_path + " cannot be looked at (" + examineError + "); " + kNoLogThere;
        return std::nullopt;
    }

    const platform::FileTail tail = platform::ReadFileTail(m_path, kKeptBytes);
    switch (tail.result) {
    case platform::TailResult::Read:
        return KeptLines(tail.bytes, tail.whole);
    // The file can disappear between the look at its kind and this read; that counts as having no
    // previous log.
    case platform::TailResult::Missing:
        return std::vector<std::string>();
    case platform::TailResult::NotRegularFile:
    case platform::TailResult::Failed:
        break;
    }
    return setAside(std::string("could not be read (") + std::strerror(tail.error) + ")");
}

std::string TLogFile::OpenNewFile()
{
    // The path is free, or holds the previous log whose end was read.
    std::error_code error;
    // The error is not looked at; success is decided by the two steps that follow.
    std::filesystem::remove(m_path, error);
    // Readable by its owner only; the stream keeps the mode of the file it opens.
    if (!platform::CreatePrivateFile(m_path))
        return std::strerror(errno);
    // Binary mode writes each '\n' as it is, and the truncation makes the log start empty.
    m_stream->open(m_path, std::ios::out | std::ios::trunc | std::ios::binary);
    return m_stream->is_open() ? std::string() : std::string("it cannot be opened");
}

TLogFile::~TLogFile()
{
    if (!m_writing)
        return;
    Flush();
    m_stream->close();
    // A stream's failure state stays set until it is cleared, so this one check after the close
    // also reports a write that failed earlier in the run.
    if (m_stream->fail())
        std::fprintf(stderr, "Log file %s could not be written completely\n", m_path.c_str());
}

void TLogFile::WriteHeader(const TLogHeader& header)
{
    // The blank lines separate this run from the lines kept above it.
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
    if (!m_writing)
        return;
    // Text, line end and flush happen under one lock, so lines from several threads do not mix.
    std::lock_guard<std::mutex> guard(m_lineLock);
    *m_stream << text << '\n';
    if (m_immediateFlush)
        m_stream->flush();
}

void TLogFile::Log(const std::string& text)
{
    WriteLine(text);
    const int64_t sinceFlush = GFX::TMyTime::Now().ToMilliseconds() - m_lastFlush.ToMilliseconds();
    // WriteLine has released m_lineLock by now; Flush takes it again, and std::mutex must not be
    // locked twice by one thread. Exactly 3000 ms does not flush yet, 3001 ms does.
    if (sinceFlush > kFlushIntervalMs)
        Flush();
}

void TLogFile::Flush()
{
    std::lock_guard<std::mutex> guard(m_lineLock);
    if (m_writing)
        m_stream->flush();
    m_lastFlush = GFX::TMyTime::Now();
}

TMainLogFile::TMainLogFile(const std::string& saveDataFolder, const TLogHeader& header)
    : TLogFile(saveDataFolder, "main", false, header)
{
    // The base constructor has already written the header, so the warning stands below it. If the
    // log is not writing, WriteLine drops it and only stderr has it.
    if (!GetWarning().empty())
        WriteLine(GetWarning());
    // The sink holds a bare pointer to this object, which is why the destructor has to take it out
    // again.
    GFX::SetMessageBoxLogSink([this](const std::string& line) { WriteLine(line); });
}

// This body runs before the base destructor, so the stream and the lock still exist while the sink
// is removed.
TMainLogFile::~TMainLogFile()
{
    // The newest main log owns the sink, as it owns the singleton pointer; an older one that goes
    // first must not leave the boxes without a log.
    if (GetSingleton() == this)
        GFX::SetMessageBoxLogSink({});
}
