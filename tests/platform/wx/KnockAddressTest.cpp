// Where two copies of the game meet: a socket address that fits, never one cut to an empty name that
// every copy on the machine would share.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/wx/SingleInstance.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::SingleInstanceLink;

class KnockAddressTest : public ::testing::Test
{
protected:
    // A runtime folder whose path is at least the length asked for.
    std::string RuntimeFolderOfLength(std::size_t length, const std::string& tag)
    {
        std::string folder = m_home.Path() + tag;
        while (folder.size() < length)
            folder += "-deeper";
        ::mkdir(folder.c_str(), 0700);
        return folder;
    }

    std::string OwnFolder() const { return m_temp.Path() + "marrowdale-" + platform::GetUserId(); }

    testsupport::TempFolder m_home{"knock-home"};
    testsupport::TempFolder m_temp{"knock-temp"};
    testsupport::ScopedEnvironment m_tempDir{"TMPDIR", m_temp.Path()};
};

} // namespace

TEST_F(KnockAddressTest, AShortRuntimeFolderHoldsTheSocketItself)
{
    testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", m_home.Path());
    EXPECT_EQ(SingleInstanceLink::KnockAddress("Marrowdale"), SingleInstanceLink::ServicePath("Marrowdale"));
    EXPECT_TRUE(SingleInstanceLink::FitsSocketAddress(SingleInstanceLink::KnockAddress("Marrowdale")));
}

TEST_F(KnockAddressTest, ALongRuntimeFolderGetsAShortStandInOfItsOwn)
{
    std::string first;
    {
        testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", RuntimeFolderOfLength(120, "a"));
        ASSERT_FALSE(SingleInstanceLink::FitsSocketAddress(SingleInstanceLink::ServicePath("Marrowdale")));
        first = SingleInstanceLink::KnockAddress("Marrowdale");
        EXPECT_EQ(SingleInstanceLink::KnockAddress("Marrowdale"), first) << "the same folder, the same address";
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SingleInstanceLink::FitsSocketAddress(first));
    EXPECT_EQ(first.rfind(OwnFolder() + "/Marrowdale-", 0), 0u) << first;
    struct stat info
    {
    };
    ASSERT_EQ(::lstat(OwnFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", RuntimeFolderOfLength(120, "b"));
    EXPECT_NE(SingleInstanceLink::KnockAddress("Marrowdale"), first) << "copies of other runtime folders stay apart";
}

TEST_F(KnockAddressTest, NoStandInInAFolderOthersMayWriteInto)
{
    ::mkdir(OwnFolder().c_str(), 0700);
    ASSERT_EQ(::chmod(OwnFolder().c_str(), 0777), 0);
    testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", RuntimeFolderOfLength(120, "c"));
    EXPECT_EQ(SingleInstanceLink::KnockAddress("Marrowdale"), "");
    // Nobody to knock on and nothing to answer: the game simply starts.
    SingleInstanceLink link("Marrowdale-test", "Marrowdale");
    EXPECT_EQ(link.NotifyRunningInstance(std::chrono::seconds(5)), platform::KnockAnswer::NoListener);
    EXPECT_FALSE(link.StartServer({}));
}

// Without a runtime folder the lock does not lie in the shared temporary folder, where another user
// could make it first: it lies in a folder of the user's own, made closed to others. A folder of that
// name that others may write into (or that is not a folder) gives no lock at all, and says why.
TEST_F(KnockAddressTest, WithoutARuntimeFolderTheLockLiesInAPrivateFolder)
{
    testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstanceLink::LockPath("Marrowdale-test"), OwnFolder() + "/Marrowdale-test.lock");
    struct stat info
    {
    };
    ASSERT_EQ(::lstat(OwnFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    {
        SingleInstanceLink link("Marrowdale-test", "Marrowdale");
        EXPECT_FALSE(link.IsAnotherRunning());
        EXPECT_EQ(link.GetLockProblem(), "");
    }

    ASSERT_EQ(::chmod(OwnFolder().c_str(), 0777), 0);
    EXPECT_EQ(SingleInstanceLink::LockPath("Marrowdale-test"), "");
    SingleInstanceLink link("Marrowdale-test", "Marrowdale");
    EXPECT_FALSE(link.IsAnotherRunning());
    EXPECT_NE(link.GetLockProblem().find("no private folder for the lock"), std::string::npos) << link.GetLockProblem();
}
