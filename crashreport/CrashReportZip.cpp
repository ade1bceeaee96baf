#include "crashreport/CrashReportZip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace crashreport {

namespace {
std::string DescribeZipError(zip_error_t* error)
{
    const std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}
} // namespace

CrashReportZip::CrashReportZip()
{
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer_)
        throw Error("cannot start a zip archive: " + DescribeZipError(&error));
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_source_free(buffer_);
        buffer_ = nullptr;
        throw Error("cannot start a zip archive: " + DescribeZipError(&error));
    }
    zip_error_fini(&error);
    // The buffer must outlive zip_close, which writes the archive into it.
    zip_source_keep(buffer_);
}

CrashReportZip::~CrashReportZip()
{
    Discard();
}

void CrashReportZip::Discard()
{
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    if (buffer_)
        zip_source_free(buffer_);
    buffer_ = nullptr;
}

void CrashReportZip::AddFile(const std::string& entryName, const std::filesystem::path& source)
{
    if (!archive_)
        throw Error("the zip archive is already finished");
    // Opened here, so the file checked is the file packed even if the name is replaced meanwhile.
    const int descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw Error("cannot read " + source.string() + ": " + std::strerror(errno));
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw Error(source.string() + " is not a regular file");
    }
    FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        ::close(descriptor);
        throw Error("cannot read " + source.string());
    }
    zip_source_t* fileSource = zip_source_filep(archive_, file, 0, -1);
    if (!fileSource) {
        std::fclose(file);
        throw Error("cannot read " + source.string() + ": " + zip_strerror(archive_));
    }
    if (zip_file_add(archive_, entryName.c_str(), fileSource, ZIP_FL_ENC_UTF_8) < 0) {
        const std::string why = zip_strerror(archive_);
        zip_source_free(fileSource);
        throw Error("cannot add " + entryName + " to the zip archive: " + why);
    }
    ++entries_;
}

std::string CrashReportZip::Finish()
{
    if (!archive_)
        throw Error("the zip archive is already finished");
    if (entries_ == 0) {
        Discard();
        throw Error("there is nothing to pack");
    }
    if (zip_close(archive_) != 0) {
        const std::string why = zip_strerror(archive_);
        Discard();
        throw Error("cannot write the zip archive: " + why);
    }
    archive_ = nullptr;

    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_open(buffer_) != 0) {
        Discard();
        throw Error("cannot read back the zip archive");
    }
    std::string bytes;
    if (zip_source_stat(buffer_, &status) == 0 && (status.valid & ZIP_STAT_SIZE)) {
        bytes.resize(status.size);
        const zip_int64_t read = zip_source_read(buffer_, bytes.data(), bytes.size());
        if (read < 0 || static_cast<zip_uint64_t>(read) != status.size)
            bytes.clear();
    }
    zip_source_close(buffer_);
    Discard();
    if (bytes.empty())
        throw Error("cannot read back the zip archive");
    return bytes;
}

} // namespace crashreport
