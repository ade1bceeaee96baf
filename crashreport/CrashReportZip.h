#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

struct zip;
struct zip_source;

namespace crashreport {

// A zip archive, built in memory so that its file can be created by us with private permissions.
class CrashReportZip
{
public:
    class Error : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error when libzip cannot start an archive.
    CrashReportZip();
    ~CrashReportZip();

    CrashReportZip(const CrashReportZip&) = delete;
    CrashReportZip& operator=(const CrashReportZip&) = delete;

    // Adds the file under the entry name, after the entries added before. The file must be a readable regular
    // file; it is read when the archive is finished. Throws Error otherwise.
    void AddFile(const std::string& entryName, const std::filesystem::path& source);

    // Closes the archive and returns its bytes. Throws Error when a file could not be read or packed, or when
    // nothing was added (libzip writes no archive at all then).
    std::string Finish();

private:
    void Discard();

    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
    int entries_ = 0;
};

} // namespace crashreport
