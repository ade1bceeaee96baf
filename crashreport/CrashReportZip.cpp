/*
 * Writes a zip archive through libzip into a file descriptor that the caller owns. The constructor
 * wraps the descriptor in a callback source and opens an empty archive on it, AddFile queues open
 * input files, and Finish makes libzip read, pack and write them through OutputCallback. Both
 * positions and the last error live in output_, which the callback receives as its state. Once
 * Finish has run, whether it succeeded or threw, the object accepts no more files.
 */
#include "crashreport/CrashReportZip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crashreport {

namespace {
// The text belongs to the error object, so it is copied before zip_error_fini releases it. The
// error must not be read again afterwards.
std::string DescribeZipError(zip_error_t* error)
{
    const std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Must follow the failed system call directly, because it reads errno. The -1 tells libzip to
// fetch the stored error with ZIP_SOURCE_ERROR.
zip_int64_t Failed(CrashReportZip::Output& output, int zipError)
{
    zip_error_set(&output.error, zipError, errno);
    return -1;
}

// Asked anew each time, since the file grows while the archive is written. It gives 0 when fstat
// fails.
zip_uint64_t FileSize(int descriptor)
{
    struct stat status
    {
    };
    return ::fstat(descriptor, &status) == 0 ? static_cast<zip_uint64_t>(status.st_size) : 0;
}

// Loops because pwrite may take only part of a block. With writePosition 100 and 65536 bytes, a
// first call that takes 40000 leaves 25536 for offset 40100, and the position ends at 65636. The
// position moves only after the whole block is out, so a failed write leaves it where it was.
zip_int64_t Write(CrashReportZip::Output& output, const void* data, zip_uint64_t length)
{
    const char* bytes = static_cast<const char*>(data);
    zip_uint64_t written = 0;
    while (written < length) {
        const ssize_t result = ::pwrite(output.descriptor, bytes + written, length - written,
                                        static_cast<off_t>(output.writePosition + written));
        if (result < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too; otherwise the loop could spin without progress.
        if (result <= 0)
            return Failed(output, ZIP_ER_WRITE);
        written += static_cast<zip_uint64_t>(result);
    }
    output.writePosition += written;
    return static_cast<zip_int64_t>(written);
}

// A short read is passed on as it is, and 0 means the end of the file. pread leaves the
// descriptor's own offset alone, so reading and writing keep separate positions.
zip_int64_t Read(CrashReportZip::Output& output, void* data, zip_uint64_t length)
{
    const ssize_t result = ::pread(output.descriptor, data, length, static_cast<off_t>(output.readPosition));
    if (result < 0)
        return Failed(output, ZIP_ER_READ);
    output.readPosition += static_cast<zip_uint64_t>(result);
    return result;
}

// Serves both positions: the caller passes the one to move. libzip decodes the request from data
// and refuses a target outside the file, which leaves the position unchanged. In a file of 1000
// bytes, -22 from the end gives 978.
zip_int64_t Seek(CrashReportZip::Output& output, zip_uint64_t& position, void* data, zip_uint64_t length)
{
    const zip_int64_t target =
        zip_source_seek_compute_offset(position, FileSize(output.descriptor), data, length, &output.error);
    if (target < 0)
        return -1;
    position = static_cast<zip_uint64_t>(target);
    return 0;
}

// Beginning, rolling back and removing all come down to an empty file. Cutting at the beginning
// also ensures that no old bytes remain behind a shorter archive.
zip_int64_t Truncate(CrashReportZip::Output& output)
{
    output.writePosition = 0;
    return ::ftruncate(output.descriptor, 0) == 0 ? 0 : Failed(output, ZIP_ER_WRITE);
}

// The output file as a libzip source: reading (an empty archive to start from) and writing in place.
zip_int64_t OutputCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& output = *static_cast<CrashReportZip::Output*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        output.readPosition = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return Read(output, data, length);
    // Nothing to do here: the descriptor stays the caller's to close, and written bytes are
    // already in the file by the time of the commit.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_COMMIT_WRITE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* status = static_cast<zip_stat_t*>(data);
        zip_stat_init(status);
        status->size = FileSize(output.descriptor);
        status->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&output.error, data, length);
    case ZIP_SOURCE_SEEK:
        return Seek(output, output.readPosition, data, length);
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(output.readPosition);
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return Truncate(output);
    case ZIP_SOURCE_WRITE:
        return Write(output, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
        return Seek(output, output.writePosition, data, length);
    case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(output.writePosition);
    // libzip decides from this list whether the source can be written at all, so a command handled
    // above must be named here too. The -1 ends the argument list.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&output.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}
} // namespace

// libzip keeps the address of output_, so the object must stay where it is; copying is deleted for
// that reason. The destructor does not run when a constructor throws, so each failure path frees
// what it has made so far.
CrashReportZip::CrashReportZip(int output)
{
    output_.descriptor = output;
    zip_error_init(&output_.error);
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_function_create(&OutputCallback, &output_, &error);
    if (!source_)
        throw Error("cannot start a zip archive: " + DescribeZipError(&error));
    // ZIP_TRUNCATE ignores whatever the file holds, so its content is not parsed as an archive.
    archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_source_free(source_);
        source_ = nullptr;
        throw Error("cannot start a zip archive: " + DescribeZipError(&error));
    }
    zip_error_fini(&error);
    // The source must outlive zip_close, which writes the archive through it.
    zip_source_keep(source_);
}

CrashReportZip::~CrashReportZip()
{
    Discard();
    zip_error_fini(&output_.error);
}

// Drops the archive without writing it, then the extra reference taken by the constructor.
// Clearing both pointers makes repeated calls harmless, and the null archive_ is what AddFile and
// Finish test.
void CrashReportZip::Discard()
{
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    if (source_)
        zip_source_free(source_);
    source_ = nullptr;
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
    // From here the stream owns the descriptor, so later paths close the stream and not the
    // descriptor.
    FILE* file = ::fdopen(descriptor, "rb");
    if (!file) {
        ::close(descriptor);
        throw Error("cannot read " + source.string());
    }
    // Start 0 and length -1 mean the whole file. On success the source owns the stream, so each
    // added file stays open until the archive is closed or discarded.
    zip_source_t* fileSource = zip_source_filep(archive_, file, 0, -1);
    if (!fileSource) {
        std::fclose(file);
        throw Error("cannot read " + source.string() + ": " + zip_strerror(archive_));
    }
    // On success the archive owns the source. A name already present makes this fail, because
    // ZIP_FL_OVERWRITE is not given.
    if (zip_file_add(archive_, entryName.c_str(), fileSource, ZIP_FL_ENC_UTF_8) < 0) {
        // Copied first, before further libzip calls can change the text.
        const std::string why = zip_strerror(archive_);
        zip_source_free(fileSource);
        throw Error("cannot add " + entryName + " to the zip archive: " + why);
    }
    ++entries_;
}

void CrashReportZip::Finish()
{
    if (!archive_)
        throw Error("the zip archive is already finished");
    if (entries_ == 0) {
        Discard();
        throw Error("there is nothing to pack");
    }
    // zip_close frees the archive only on success. After a failure the archive still exists, so
    // its message can be read and Discard must release it.
    if (zip_close(archive_) != 0) {
        const std::string why = zip_strerror(archive_);
        Discard();
        throw Error("cannot write the zip archive: " + why);
    }
    // Already freed by zip_close; with null here, Discard releases only the source.
    archive_ = nullptr;
    Discard();
}

} // namespace crashreport
