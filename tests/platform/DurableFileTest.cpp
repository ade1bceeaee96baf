#include "platform/DurableFile.h"
#include "platform/CrashHandler.h"
#include "tests/support/ReadWholeFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the descriptor stands for, as the system names it.
std::string PathOfDescriptor(int descriptor)
{
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, std::size_t(length)) : std::string("?");
}

class DurableFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "marrowdale-durablefile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = fs::canonical(pattern);
    }

    void TearDown() override
    {
        platform::SetDurableFileCalls({});
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
};

struct RecordedCall
{
    std::string kind; // "fsync" or "rename"
    std::string path; // the synced file or folder, or the renamed file
    std::string to;   // the rename's target
};

} // namespace

// The real calls, recorded as they are made: the new content is on the disk before it takes the
// target's name, and the name is on the disk after.
TEST_F(DurableFileTest, TheTemporaryFileIsSyncedBeforeTheRenameAndTheFolderAfter)
{
    const std::string target = (m_folder / "profilesv2").string();
    std::vector<RecordedCall> calls;
    platform::SetDurableFileCalls({[&](int descriptor) {
                                       calls.push_back({"fsync", PathOfDescriptor(descriptor), ""});
                                       return ::fsync(descriptor);
                                   },
                                   [&](const char* from, const char* to) {
                                       calls.push_back({"rename", from, to});
                                       return ::rename(from, to);
                                   }});
    ASSERT_EQ(platform::WriteFileDurably(target, "new content"), "");
    platform::SetDurableFileCalls({});

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "fsync");
    EXPECT_EQ(calls[1].kind, "rename");
    EXPECT_EQ(calls[1].path, calls[0].path) << "the file synced is the file renamed";
    EXPECT_NE(calls[1].path, target);
    EXPECT_EQ(calls[1].to, target);
    EXPECT_EQ(calls[2].kind, "fsync");
    EXPECT_EQ(calls[2].path, m_folder.string()) << "the folder holding the new name";
    EXPECT_EQ(testsupport::ReadWholeFile(target), "new content");
}

// Beyond the file-size limit a write fails like on a full disk: the save reports it and the old file
// stays; the program goes on (without the crash handler's set-up the signal would end it).
TEST_F(DurableFileTest, AWritePastTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    const std::string target = (m_folder / "settings").string();
    ASSERT_EQ(platform::WriteFileDurably(target, "old"), "");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        platform::InstallCrashHandler({});
        const struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string failure = platform::WriteFileDurably(target, std::string(4096, 'x'));
        ::_exit(failure.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure names the file-size limit";
    EXPECT_EQ(testsupport::ReadWholeFile(target), "old");
}

// Only a plain file is read, and never past the limit: what stands in a file's place (a folder, a
// device that never ends, a pipe nobody writes to) fails at once, without a byte read or a wait.
TEST_F(DurableFileTest, OnlyARegularFileIsReadAndNeverPastItsLimit)
{
    const std::string plain = (m_folder / "plain").string();
    ASSERT_EQ(platform::WriteFileDurably(plain, "12345"), "");
    const std::string folder = (m_folder / "folder").string();
    fs::create_directory(folder);
    const std::string zero = (m_folder / "zero").string();
    fs::create_symlink("/dev/zero", zero);
    const std::string pipe = (m_folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string linkToPlain = (m_folder / "link").string();
    fs::create_symlink(plain, linkToPlain);

    struct Case
    {
        std::string path;
        std::size_t limit;
        platform::ReadResult result;
        int error; // errno after a failure
        std::string bytes;
    };
    const Case cases[] = {
        {plain, 5, platform::ReadResult::Read, 0, "12345"},
        {linkToPlain, 5, platform::ReadResult::Read, 0, "12345"},
        {plain, 4, platform::ReadResult::TooLarge, EFBIG, ""},
        {(m_folder / "missing").string(), 5, platform::ReadResult::Missing, ENOENT, ""},
        {folder, 5, platform::ReadResult::Failed, EISDIR, ""},
        {zero, 1 << 20, platform::ReadResult::Failed, EINVAL, ""},
        {pipe, 5, platform::ReadResult::Failed, EINVAL, ""},
        {(m_folder / "plain" / "below").string(), 5, platform::ReadResult::Failed, ENOTDIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "left over";
        errno = 0;
        EXPECT_EQ(platform::ReadFileLimited(c.path, c.limit, bytes), c.result);
        const int error = errno;
        if (c.result != platform::ReadResult::Read) {
            EXPECT_EQ(error, c.error) << std::strerror(error);
        }
        EXPECT_EQ(bytes, c.bytes);
    }
}

// A file for everyone to read (game data) is 0644 whatever the writer's umask; the player's own stay
// 0600, a copy of them too, also over a file that was open to others before.
TEST_F(DurableFileTest, TheFileGetsTheModeOfItsReadersWhateverTheUmask)
{
    struct Case
    {
        const char* what;
        platform::FileReaders readers;
        mode_t umask;
        mode_t mode;
    };
    const Case cases[] = {
        {"data, usual umask", platform::FileReaders::Everyone, 022, 0644},
        {"data, private umask", platform::FileReaders::Everyone, 077, 0644},
        {"the player's own, open umask", platform::FileReaders::Owner, 0, 0600},
    };
    const std::string target = (m_folder / "level001.lv").string();
    const std::string copy = (m_folder / "profiles_backupv2").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
        const mode_t before = ::umask(c.umask);
        const std::string written = platform::WriteFileDurably(target, "content", c.readers);
        const std::string copied = platform::CopyFileDurably(target, copy, false);
        ::umask(before);
        ASSERT_EQ(written, "");
        ASSERT_EQ(copied, "");
        struct stat info
        {
        };
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        ASSERT_EQ(::stat(copy.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
        EXPECT_EQ(testsupport::ReadWholeFile(target), "content");
    }
}
