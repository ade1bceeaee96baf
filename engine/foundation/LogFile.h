#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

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

    static constexpr int kKeptLines = 5000;
    static constexpr int64_t kFlushIntervalMs = 3000;

private:
    void WriteHeader(const TLogHeader& header);

    std::string m_path;
    std::unique_ptr<std::ofstream> m_stream;
    GFX::TMyTime m_lastFlush;
    std::mutex m_lineLock;
    bool m_immediateFlush = false;
};

// The program-wide main log "mainlog.txt" in the save-data folder. While it exists, the message
// boxes nobody can see are written into it.
class TMainLogFile : public TLogFile, public Singleton<TMainLogFile>
{
public:
    explicit TMainLogFile(const std::string& saveDataFolder, const TLogHeader& header = {});
    ~TMainLogFile() override;
};
