/*
 * Runs CrashReportSender from the player's input to a real HTTP post against a server on the
 * loopback address. Prepare writes the private folder with the description and the zip, Post sends
 * the form, and the files go through RemoveFiles or when the sender is destroyed. The server's
 * record shows what arrived, or that nobody connected, and a temporary folder used by nothing else
 * shows whether files were left behind. The failure tests cover both stages: Prepare refusing to
 * go on, and a transfer that goes wrong.
 */
#include "crashreport/CrashReportSender.h"

#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/TestFolder.h"
#include "tests/crashreport/support/ZipContents.h"

#include <chrono>

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
using namespace std::chrono_literals;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The game's three files, a private TMPDIR to watch for left-overs, and the values start-up would fill.
class CrashReportSenderTest : public testing::Test
{
protected:
    // The dump contains a zero byte, so its length is given, and the report has Windows line ends
    // so that converted and untouched copies can be told apart. One file name has a space in it.
    CrashReportSenderTest() : temporary_(tmp_.Path())
    {
        values_.applicationId = "marrowdale";
        values_.applicationVersion = "1.402";
        values_.crashDumpPath = game_.Write("crashdump.dmp", std::string("DUMP\0\x01\x02", 7)).string();
        values_.crashReportPath = game_.Write("crashreport.txt", "a\r\nb\r\nc\r\n").string();
        values_.mainLogPath = game_.Write("main log.txt", "log line\n").string();
        values_.readableApplicationName = "Puzzle Game";
        values_.languageName = "english";
    }

    // Uses one limit for connecting and for the whole transfer, so a test with a silent server can
    // keep its wait short.
    CrashReportSettings SettingsFor(const std::string& endpoint, long timeoutSeconds = 10) const
    {
        CrashReportSettings settings;
        settings.endpoint = endpoint;
        settings.connectTimeoutSeconds = timeoutSeconds;
        settings.totalTimeoutSeconds = timeoutSeconds;
        return settings;
    }

    bool NothingLeftInTheTemporaryFolder() const { return std::filesystem::is_empty(tmp_.Path()); }

    // Allows lookup by name, but a repeated name would overwrite the earlier part and the order is
    // lost. Tests that care about count or order look at request.parts itself.
    static std::map<std::string, ReceivedFormPart> ByName(const ReceivedRequest& request)
    {
        std::map<std::string, ReceivedFormPart> parts;
        for (const auto& part : request.parts)
            parts[part.name] = part;
        return parts;
    }

    // The order of these members matters: temporary_ is built from tmp_.Path(), and members are
    // destroyed in reverse, so the temporary folder setting is undone before the folder itself
    // goes.
    TestFolder game_;
    TestFolder tmp_;
    ScopedTemporaryFolder temporary_;
    CrashReportValues values_;
};

TEST_F(CrashReportSenderTest, PostsEveryFieldAndTheZipThenRemovesItsFiles)
{
    const LoopbackHttpServer server;
    {
        CrashReportSender sender(values_, SettingsFor(server.GetEndpoint()));
        ASSERT_EQ(sender.Prepare({"Ann\r\n", "ann.example\n", "It crashed\nwhile loading."}),
                  CrashReportSender::Preparation::Ready)
            << sender.GetFailureReason();
        EXPECT_TRUE(sender.Post()) << sender.GetFailureReason();
        // Called and checked while the sender still exists, so the clean-up seen here is that of
        // RemoveFiles and not of the destructor.
        sender.RemoveFiles();
        EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    }

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& parts = requests[0].parts;
    const std::vector<std::string> order = {"desc",   "submitter", "email", "crashlog",       "appid",
                                            "appver", "dump",      "lang",  "readableappname"};
    ASSERT_EQ(parts.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(parts[i].name, order[i]);

    auto byName = ByName(requests[0]);
    EXPECT_EQ(byName["desc"].body, "It crashed\nwhile loading.");
    EXPECT_EQ(byName["submitter"].body, "Ann");
    EXPECT_EQ(byName["email"].body, "\"Ann\" <ann.example>");
    // The form field has line feeds only and no final line end, while crashlog.txt in the zip
    // below keeps the game's bytes with "\r\n".
    EXPECT_EQ(byName["crashlog"].body, "a\nb\nc");
    EXPECT_EQ(byName["appid"].body, "marrowdale");
    EXPECT_EQ(byName["appver"].body, "1.402");
    EXPECT_EQ(byName["lang"].body, "english");
    EXPECT_EQ(byName["readableappname"].body, "Puzzle Game");
    // A part with a file name is treated as an upload by form parsers; crashlog comes from a file
    // too, but has to arrive as an ordinary text field.
    for (const auto& part : parts) {
        if (part.name != "dump") {
            EXPECT_EQ(part.fileName, "") << part.name;
        }
    }

    EXPECT_EQ(byName["dump"].fileName, "crashreport.zip");
    // The order of the entries is compared as well. The user's name and the description run
    // together as "AnnIt crashed" because the text is joined without a separator.
    const Entries expected = {{"crashlog.txt", "a\r\nb\r\nc\r\n"},
                              {"crashdump.dmp", std::string("DUMP\0\x01\x02", 7)},
                              {"UserDescription.txt", "crash report submitted by AnnIt crashed\nwhile loading."},
                              {"mainlog.txt", "log line\n"}};
    EXPECT_EQ(ReadZipEntries(byName["dump"].body), expected);
}

TEST_F(CrashReportSenderTest, TheFilesArePrivateWhileTheyExist)
{
    const LoopbackHttpServer server;
    CrashReportSender sender(values_, SettingsFor(server.GetEndpoint()));
    // Post is not called: the files exist from Prepare onwards, and that is the state looked at
    // here.
    ASSERT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Ready);
    const auto folder = sender.GetFolder();
    EXPECT_EQ(folder.parent_path(), tmp_.Path());
    using std::filesystem::perms;
    // Compared for equality, so a single permission bit for the group or for others fails the
    // test: 0700 for the folder, 0600 for the files.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), perms::owner_all);
    for (const char* name : {"crashreport.zip", "userdescription.txt"})
        EXPECT_EQ(std::filesystem::status(folder / name).permissions(), perms::owner_read | perms::owner_write) << name;
    EXPECT_EQ(ReadWholeFile(folder / "userdescription.txt"), "crash report submitted by Ann");
}

TEST_F(CrashReportSenderTest, MissingGameFilesAreLeftOutAndTheRestIsSent)
{
    struct Case
    {
        const char* label;
        bool withDump, withLog, withReport;
        std::vector<std::string> entries;
        std::string crashlog;
    };
    // The entries that remain keep their usual order, and UserDescription.txt is there even with
    // nothing from the game, so the zip is not empty.
    const Case cases[] = {
        {"no dump", false, true, true, {"crashlog.txt", "UserDescription.txt", "mainlog.txt"}, "a\nb\nc"},
        {"no log", true, false, true, {"crashlog.txt", "crashdump.dmp", "UserDescription.txt"}, "a\nb\nc"},
        {"no report", true, true, false, {"crashdump.dmp", "UserDescription.txt", "mainlog.txt"}, ""},
        {"nothing from the game", false, false, false, {"UserDescription.txt"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CrashReportValues values = values_;
        if (!c.withDump)
            values.crashDumpPath = "";
        if (!c.withLog)
            values.mainLogPath = "";
        // This path is set but names no file, and still Prepare succeeds without a crashlog.txt
        // entry. A dump path that names no file is handled the other way and makes Prepare fail,
        // as the next test shows.
        if (!c.withReport)
            values.crashReportPath = (game_.Path() / "never written.txt").string();
        const LoopbackHttpServer server;
        CrashReportSender sender(values, SettingsFor(server.GetEndpoint()));
        ASSERT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Ready)
            << sender.GetFailureReason();
        ASSERT_TRUE(sender.Post()) << sender.GetFailureReason();
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u);
        auto byName = ByName(requests[0]);
        EXPECT_EQ(byName["crashlog"].body, c.crashlog);
        std::vector<std::string> names;
        for (const auto& [name, contents] : ReadZipEntries(byName["dump"].body))
            names.push_back(name);
        EXPECT_EQ(names, c.entries);
    }
}

TEST_F(CrashReportSenderTest, AZipThatCannotBeBuiltIsNeverSent)
{
    const LoopbackHttpServer server;
    // The dump was there at start-up but is gone (or unreadable) by the time the player presses send.
    std::filesystem::remove(values_.crashDumpPath);
    CrashReportSender sender(values_, SettingsFor(server.GetEndpoint()));
    // A dump path that is set promises a dump, so its absence stops the report and is not passed
    // over in silence.
    EXPECT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Failed);
    EXPECT_NE(sender.GetFailureReason().find("zip"), std::string::npos) << sender.GetFailureReason();
    // Post after a failed Prepare has to refuse by itself; the count of 0 below confirms that it
    // did not even connect.
    EXPECT_FALSE(sender.Post());
    // The sender is still alive at this point, so the clean-up after a failure does not wait for
    // its destructor.
    EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    EXPECT_EQ(server.GetConnectionCount(), 0);
}

TEST_F(CrashReportSenderTest, NoTemporaryFolderMeansNothingIsSent)
{
    const LoopbackHttpServer server;
    // Not even root can create a folder in /proc, so this works whichever user runs the tests.
    const ScopedTemporaryFolder unwritable("/proc");
    CrashReportSender sender(values_, SettingsFor(server.GetEndpoint()));
    EXPECT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Failed);
    EXPECT_EQ(server.GetConnectionCount(), 0);
}

TEST_F(CrashReportSenderTest, AnEndpointThatIsNotAllowedIsNeverContacted)
{
    // Plain HTTP to a host that is not loopback, a scheme other than HTTP even on loopback, and no
    // endpoint at all.
    for (const char* endpoint : {"http://crashreports.example.org/cgi-bin/crashreport.pl", "ftp://127.0.0.1/x", ""}) {
        SCOPED_TRACE(endpoint);
        CrashReportSender sender(values_, SettingsFor(endpoint));
        EXPECT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Failed);
        // Makes sure that it was the endpoint that was refused, and not some other step of Prepare
        // that failed.
        EXPECT_NE(sender.GetFailureReason().find("endpoint"), std::string::npos);
        EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    }
}

TEST_F(CrashReportSenderTest, FailuresOfTheTransferAreFailuresAndLeaveNothingBehind)
{
    struct Case
    {
        const char* label;
        std::string endpoint;
    };
    // The servers live outside the loop because the cases hold only their addresses; a server
    // destroyed early would turn its case into a refused connection.
    const LoopbackHttpServer silent(200, "OK", LoopbackHttpServer::Behaviour::NeverAnswer);
    const LoopbackHttpServer broken(500);
    const LoopbackHttpServer moved(302);
    // An error status and a redirect are complete answers and still count as failures. The last
    // case uses a port where nothing listens.
    const Case cases[] = {
        {"never answers", silent.GetEndpoint()},
        {"server error", broken.GetEndpoint()},
        {"redirect", moved.GetEndpoint()},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/cgi-bin/crashreport.pl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto start = std::chrono::steady_clock::now();
        {
            // With a limit of one second the silent server costs about a second; the ten seconds
            // allowed below leave room for a slow machine while still catching a transfer without
            // a limit.
            CrashReportSender sender(values_, SettingsFor(c.endpoint, 1));
            ASSERT_EQ(sender.Prepare({"Ann", "ann.example", ""}), CrashReportSender::Preparation::Ready);
            EXPECT_FALSE(sender.Post());
            EXPECT_FALSE(sender.GetFailureReason().empty());
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        // RemoveFiles was not called, so here it is the end of the sender's block that has to
        // empty the folder.
        EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    }
}
} // namespace
