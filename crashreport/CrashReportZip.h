#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <zip.h>

namespace crashreport {

// A zip archive written straight into a file the caller created (with private permissions), so that neither the
// packed files nor the archive are ever held in memory whole: a dump or a report of hundreds of megabytes passes
// through in small pieces.
class CrashReportZip
{
public:
    class Error : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // The archive goes into this open, writable and seekable file (not owned; it must stay open until Finish),
    // which is cut to the archive's length. Throws Error when libzip cannot start an archive.
    explicit CrashReportZip(int output);
    ~CrashReportZip();

    CrashReportZip(const CrashReportZip&) = delete;
    CrashReportZip& operator=(const CrashReportZip&) = delete;

    // Adds the file under the entry name, after the entries added before. The file must be a readable regular
    // file; it is read when the archive is finished. Throws Error otherwise.
    void AddFile(const std::string& entryName, const std::filesystem::path& source);

    // Packs the files and writes the archive. Throws Error when a file could not be read or packed, when the
    // archive could not be written, or when nothing was added (libzip writes no archive at all then).
    void Finish();

    // libzip's view of the output file; public only for the callback that libzip calls.
    struct Output
    {
        int descriptor = -1;
        zip_uint64_t readPosition = 0;
        zip_uint64_t writePosition = 0;
        zip_error_t error{};
    };

private:
    void Discard();

    Output output_;
    zip_source_t* source_ = nullptr;
    zip_t* archive_ = nullptr;
    int entries_ = 0;
};

} // namespace crashreport
