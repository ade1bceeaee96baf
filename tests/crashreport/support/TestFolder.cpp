/*
 * Creates a uniquely named directory for a test, puts files and folders into it and deletes it
 * when the object goes away. A separate helper makes files look older than they are.
 */
#include "tests/crashreport/support/TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

TestFolder::TestFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kestrany-test-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable, terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a test folder");
    path_ = buffer.data();
}

TestFolder::~TestFolder()
{
    // A test may have taken away rights on the folder, which would block the removal. Errors are
    // ignored because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TestFolder::Write(const std::string& name, std::string_view bytes) const
{
    const auto path = path_ / name;
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::filesystem::path TestFolder::MakeFolder(const std::string& name) const
{
    const auto path = path_ / name;
    std::filesystem::create_directories(path);
    return path;
}

void SetModificationTimeBack(const std::filesystem::path& path, std::chrono::seconds age)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= age.count();
    // The first entry is the access time, the second the modification time; both get the same
    // value.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + path.string());
}
