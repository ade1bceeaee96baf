// A second copy asks the first to come forward and never waits on it for more than a few seconds; a lock
// place that cannot be used moves the lock, so one copy per user still holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/wx/Knock.h"
#include "platform/wx/SingleInstance.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::KnockAnswer;
using platform::SingleInstanceLink;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A socket that listens at the path and takes nothing from its queue, as a stopped copy does.
class Listener
{
public:
    // The path must not exist yet, since bind creates the socket file there. A path longer than
    // sun_path holds would be cut short.
    explicit Listener(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // Zeroed first because copy writes no terminating zero; the last byte, which copy leaves
        // alone, ends the name.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // The queue lets a client connect and send although nobody accepts, which is what sets a
        // silent copy apart from no listener at all.
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

// A stream may deliver a message in pieces, so this reads on until the length is reached. A
// hang-up or an error ends it early with the bytes got so far, and the caller's comparison then
// fails on the shorter string.
std::string ReadExactly(int fd, std::size_t length)
{
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        const ssize_t count = ::recv(fd, bytes.data() + got, length - got, 0);
        if (count <= 0)
            break;
        got += std::size_t(count);
    }
    return bytes.substr(0, got);
}

class KnockTest : public ::testing::Test
{
protected:
    std::string SocketPath() const { return m_folder.Path() + "knock.socket"; }

    testsupport::TempFolder m_folder{"knock"};
};

} // namespace

TEST_F(KnockTest, ARunningCopyIsAskedInTheToolkitsWordsAndTheKnockEndsWithAHangUp)
{
    const Listener listener(SocketPath());
    std::string request;
    std::string after;
    // The first copy needs a thread of its own because KnockOnSocket blocks the test until it is
    // answered.
    std::thread firstCopy([&] {
        const int connection = ::accept(listener.Get(), nullptr, nullptr);
        // Fifteen bytes are one leading byte, a four-byte length with the low byte first (10), and
        // the ten letters of the name.
        request = ReadExactly(connection, 15);
        const char accepted = 10;
        ::send(connection, &accepted, 1, MSG_NOSIGNAL);
        after = ReadExactly(connection, 8);
        ::close(connection);
    });
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::Answered);
    // The thread may still be reading when the knock returns; only after the join may request and
    // after be looked at.
    firstCopy.join();
    EXPECT_EQ(request, std::string("\x0a\x0a\0\0\0Marrowdale", 15));
    // An empty command (its zero byte, as text), then the hang-up.
    EXPECT_EQ(after, std::string("\x01\x11\x01\0\0\0\0\x0b", 8));
}

TEST_F(KnockTest, ACopyThatTakesNoKnockIsSilentOnceThePatienceIsOver)
{
    const Listener listener(SocketPath());
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 200ms, false), KnockAnswer::Silent);
}

TEST_F(KnockTest, NothingListeningIsNoListener)
{
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::NoListener);
    // The temporary stream closes at the end of the statement, so the knock finds a finished
    // ordinary file at the path.
    std::ofstream(SocketPath()) << "not a socket";
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::NoListener);
    EXPECT_EQ(platform::KnockOnSocket("", "Marrowdale", 60s, false), KnockAnswer::NoListener);
}

// The copy that holds the lock is alive; without a socket it still does not answer.
TEST_F(KnockTest, ALockHolderWithoutASocketIsSilent)
{
    testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", m_folder.Path());
    // Holds the lock from here on but never calls StartServer, so there is no socket to knock on.
    const SingleInstanceLink first("Marrowdale-test", "Marrowdale");
    SingleInstanceLink second("Marrowdale-test", "Marrowdale");
    ASSERT_TRUE(second.IsAnotherRunning());
    // A bare KnockOnSocket reports NoListener when nothing listens; the link must report Silent
    // here, because the held lock proves that a copy exists.
    EXPECT_EQ(second.NotifyRunningInstance(200ms), KnockAnswer::Silent);
}

TEST_F(KnockTest, ALockPlaceThatCannotBeUsedMovesTheLockToThePrivateTemporaryFolder)
{
    const testsupport::TempFolder temp("knock-temp");
    // Declared after the folder it points to, so TMPDIR is restored before that folder object is
    // destroyed.
    const testsupport::ScopedEnvironment tempDir("TMPDIR", temp.Path());
    const std::string runtime = m_folder.Path() + "runtime";
    const std::string lock = runtime + "/Marrowdale-test.lock";
    const std::string moved = temp.Path() + "marrowdale-" + platform::GetUserId() + "/Marrowdale-test.lock";
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        std::string runtimeFolder;
        // True where something blocks the lock file itself: the move must then leave a notice.
        // With an unusable runtime folder the lock moves without one.
        bool noticed;
    };
    const Case cases[] = {
        {"the lock a folder", [&] { fs::create_directories(lock + "/inside"); }, runtime, true},
        {"the lock a link to a device", [&] { fs::create_symlink("/dev/zero", lock); }, runtime, true},
        {"the lock a dangling link", [&] { fs::create_symlink(runtime + "/nowhere", lock); }, runtime, true},
        {"the runtime folder missing", [] {}, m_folder.Path() + "gone", false},
        {"the runtime folder a file", [&] { std::ofstream(runtime + "-file") << "x"; }, runtime + "-file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty runtime folder before spoil runs. remove_all deletes a link
        // itself and not its target, so /dev/zero is not touched.
        fs::remove_all(runtime);
        fs::create_directories(runtime);
        c.spoil();
        const testsupport::ScopedEnvironment environment("XDG_RUNTIME_DIR", c.runtimeFolder);
        {
            // Both links live in this inner block because the cases share one moved lock path: a
            // link that outlived its case would make the next one find another copy running.
            const SingleInstanceLink first("Marrowdale-test", "Marrowdale");
            EXPECT_FALSE(first.IsAnotherRunning());
            EXPECT_EQ(first.GetLockProblem(), "");
            EXPECT_EQ(first.GetLockNotice().empty(), !c.noticed) << first.GetLockNotice();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(moved)));
            const SingleInstanceLink second("Marrowdale-test", "Marrowdale");
            // The second copy meets the same obstacle and must arrive at the same moved lock, or
            // two copies could run side by side.
            EXPECT_TRUE(second.IsAnotherRunning());
        }
        // What was in the way is left as it was.
        if (c.runtimeFolder == runtime) {
            // symlink_status looks at the link and does not follow it, so this fails if a lock
            // file has replaced the folder or link that spoil put there.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(lock)));
        }
    }
}
