#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Singleton.h"

// What a log's header says about the program and the machine. The caller gathers it, so the log
// needs nothing of the system helpers.
struct TLogHeader
{
    std::string gameName;
    std::string systemInformation;
};

// A plain text log. A new log keeps the last 5000 lines of the previous run's file, then
// writes its header. Lines reach the disk at flushes: at most every 3 s of frame time
// through Log, at explicit flushes, or after every line when "flushnow.txt" exists.
//
// Only the end of the previous file is read (kKeptBytes at most), and only from a regular file. A
// file that cannot be read, or a link, is set aside as "<file>.bad" and a new log begun; where nothing
// can be written (a folder at the path, the folder a file) the lines of this run are dropped. Either
// way the log says so once on stderr, and GetWarning holds the same text for the caller's own log.
class TLogFile
{
public:
    // folder ends in "/"; the file is folder + name + "log.txt".
    TLogFile(const std::string& folder, const std::string& name, bool ignoreFlushMarker, const TLogHeader& header = {});
    virtual ~TLogFile();

    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    void WriteLine(const std::string& text);
    void WriteCString(const char* text) { WriteLine(text != nullptr ? text : ""); }
    // WriteLine, then a flush when more than 3000 ms of frame time passed since the last one.
    void Log(const std::string& text);
    void Flush();

    const std::string& GetPath() const { return m_path; }
    bool IsImmediateFlush() const { return m_immediateFlush; }
    // False when the lines of this run go nowhere.
    bool IsWritingToFile() const { return m_writing; }
    // What was wrong with the previous file or the path, empty when nothing was.
    const std::string& GetWarning() const { return m_warning; }

    static constexpr int kKeptLines = 5000;
    // Room for 5000 lines of the usual length; of a larger file only this much of its end is read.
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 20;
    static constexpr int64_t kFlushIntervalMs = 3000;

private:
    // The kept lines of the previous file; whatever else stands at the path is set aside, or left alone
    // and nothing (no value) is written there.
    std::optional<std::vector<std::string>> TakeOverPrevious();
    // Empty on success, else why the path cannot take a new log.
    std::string OpenNewFile();
    void WriteHeader(const TLogHeader& header);

    std::string m_path;
    std::unique_ptr<std::ofstream> m_stream;
    GFX::TMyTime m_lastFlush;
    std::mutex m_lineLock;
    bool m_immediateFlush = false;
    bool m_writing = false;
    std::string m_warning;
};

// The program-wide main log "mainlog.txt" in the save-data folder. While it exists, the message
// boxes nobody can see are written into it.
class TMainLogFile : public TLogFile, public Singleton<TMainLogFile>
{
public:
    explicit TMainLogFile(const std::string& saveDataFolder, const TLogHeader& header = {});
    ~TMainLogFile() override;
};
