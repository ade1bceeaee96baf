/*
 * Runs the crash-report program as a child process against a loopback server, often a misbehaving
 * one, and checks how it copes with odd bytes, endless answers, a huge report and being killed.
 * Each test hands Start an argument list and a driver script, then judges the run by its exit code
 * or signal, its recorded lines, its error stream and its peak memory. The runs of one test share
 * tmp_ as their TMPDIR, so an empty tmp_ means that no private file stayed behind, and a later run
 * can meet the folder of an earlier one.
 */
#include "tests/crashreport/gui/KestranyProgramFixture.h"
#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/ZipContents.h"

#include <cstdint>
#include <fstream>

namespace {
using namespace std::chrono_literals;
using kestranytest::ProgramRun;
using Behaviour = LoopbackHttpServer::Behaviour;

// Far more than the program needs (about a hundred megabytes with the toolkit), far less than reading a report or an
// answer whole takes. Built with AddressSanitizer, the program also keeps what it freed in the sanitizer's quarantine
// (256 MB by default) before handing it back.
#if defined(__SANITIZE_ADDRESS__)
constexpr long MemoryBoundKb = (256 + 256) * 1024;
#else
// In kilobytes, the unit in which Linux reports the peak resident set that Start copies into
// peakMemoryKb: 256 * 1024 is 256 MB.
constexpr long MemoryBoundKb = 256 * 1024;
#endif

const std::string ThankYou = "Thank You!\tThe crash report has been successfully sent. Thanks for your help!";
const std::string Failed =
    "Crash report failed\tThe crash report could not be sent. Please check your internet connection and try again.";

class KestranyHardeningTest : public kestranytest::KestranyProgramFixture
{
protected:
    // If a name came twice, the later part would win. Looking up a name that was not sent gives an
    // empty string, so a comparison fails without throwing.
    static std::map<std::string, std::string> Fields(const ReceivedRequest& request)
    {
        std::map<std::string, std::string> fields;
        for (const auto& part : request.parts)
            fields[part.name] = part.body;
        return fields;
    }

    // The second press is for runs in which sending fails: the dialog stays open then and has to
    // be dismissed before the program can end.
    std::vector<std::string> Send(const std::string& description = "") const
    {
        return {"name=Ann", "email=ann@example.org", "description=" + description, "press=send", "press=dontsend"};
    }

    // The private folder a sending copy writes into, once its zip is there (empty when it never is).
    std::filesystem::path WaitForTheZip() const
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path())) {
                // The folder alone is not enough; the zip inside it shows that the copy has got as
                // far as packing its report.
                if (std::filesystem::exists(entry.path() / "crashreport.zip"))
                    return entry.path();
            }
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }
};

// A player folder named in Latin-1 ("J\xf6rg"): the game passes its bytes, whatever the locale.
TEST_F(KestranyHardeningTest, TakesAnyBytesTheGamePasses)
{
    const std::string folder = "J\xf6rg";
    game_.MakeFolder(folder);
    const std::string dump = game_.Write(folder + "/crashdump.dmp", "dump").string();
    const std::string log = game_.Write(folder + "/mainlog.txt", "log").string();
    const std::string report = game_.Write(folder + "/crashreport.txt", "Zeile 1\nZeile 2\n").string();
    // A lone 0xe4 byte is Latin-1 for "ä" and not valid UTF-8. The recorded title must show it as
    // the two bytes c3 a4, while the readableappname field must carry the single byte unchanged.
    const std::string name = "R\xe4tsel";
    for (const char* lang : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(lang);
        const LoopbackHttpServer server;
        const ProgramRun run =
            Start({"-v=1.402", "-a=marrowdale", "-c=" + dump, "-n=" + name, "-l=" + log, "-r=" + report}, Send(),
                  {{"LANG", lang}, {"KESTRANY_ENDPOINT", server.GetEndpoint()}});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.lines.empty()) << run.errors;
        EXPECT_EQ(run.lines.front().rfind("dialog\tR\xc3\xa4tsel\t", 0), 0u) << run.lines.front();
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u) << run.errors;
        auto fields = Fields(requests[0]);
        EXPECT_EQ(fields["readableappname"], name);
        // The field loses the report's final line break; the zip entry below keeps it.
        EXPECT_EQ(fields["crashlog"], "Zeile 1\nZeile 2");
        const std::vector<std::pair<std::string, std::string>> entries = {
            {"crashlog.txt", "Zeile 1\nZeile 2\n"},
            {"crashdump.dmp", "dump"},
            {"UserDescription.txt", "crash report submitted by Ann"},
            {"mainlog.txt", "log"}};
        EXPECT_EQ(ReadZipEntries(fields["dump"]), entries);
    }
}

TEST_F(KestranyHardeningTest, KeepsAFewKilobytesOfAnyAnswerAndEndsOnTime)
{
    struct Case
    {
        const char* label;
        int status;
        Behaviour behaviour;
        const char* timeoutSeconds;
        std::string box;
    };
    // Both outcomes of a status are covered, and the trickling case shows that a 200 alone is no
    // success: the transfer must also end within its 2 seconds.
    const Case cases[] = {
        // The status is the answer; the body that follows is not read to its end.
        {"a 200 with a body that never ends", 200, Behaviour::EndlessBody, "10", ThankYou},
        {"a 500 with a body that never ends", 500, Behaviour::EndlessBody, "10", Failed},
        {"a body that trickles past the limit", 200, Behaviour::TrickleBody, "2", Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoopbackHttpServer server(c.status, "", c.behaviour);
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run =
            Start(GameArguments(), Send(),
                  {{"KESTRANY_ENDPOINT", server.GetEndpoint()}, {"KESTRANY_TIMEOUT_SECONDS", c.timeoutSeconds}});
        // The limit, with room for a loaded machine; a transfer that reads on ends only when the server stops.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 40s);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.lines.empty()) << run.errors;
        EXPECT_EQ(run.lines.back(), c.box) << run.errors;
        EXPECT_LT(run.peakMemoryKb, MemoryBoundKb);
        EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
    }
}

// A report of lines of letters that do not repeat, made quickly.
void WriteLargeReport(const std::filesystem::path& path, std::size_t size)
{
    std::ofstream file(path, std::ios::binary);
    // The block starts as line breaks only, and the loop below overwrites all but every 80th byte,
    // giving lines of 79 letters. 1048576 is not a multiple of 80: 16 letters remain at the end of
    // a block and join the next block's first 79 in a line of 95.
    std::string block(1 << 20, '\n');
    // The fixed start value makes the same text on each run. It must not be zero, because shifts
    // and exclusive-ors would keep it zero and every letter would be "a".
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    // Writes whole blocks, so a size that is no multiple of 1 MB is rounded up; the 128 MB asked
    // for below are exactly 128 blocks.
    for (std::size_t written = 0; written < size; written += block.size()) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            if (i % 80 != 79)
                block[i] = static_cast<char>('a' + state % 26);
        }
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

TEST_F(KestranyHardeningTest, StreamsAReportOfAnySize)
{
    const std::size_t size = 128u << 20;
    const auto large = game_.Path() / "large report.txt";
    WriteLargeReport(large, size);
    auto arguments = GameArguments();
    // Only the -r value is swapped; the small dump and log of the fixture stay, so the size comes
    // from the report.
    for (std::string& argument : arguments) {
        if (argument.rfind("-r=", 0) == 0)
            argument = "-r=" + large.string();
    }
    const LoopbackHttpServer server(200, "OK", Behaviour::DiscardBody);
    const ProgramRun run = Start(arguments, Send(), {{"KESTRANY_ENDPOINT", server.GetEndpoint()}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty()) << run.errors;
    EXPECT_EQ(run.lines.back(), ThankYou) << run.errors;
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The report's text went as the "crashlog" field, and packed in the zip besides.
    EXPECT_GT(requests[0].bodySize, size);
    EXPECT_LT(run.peakMemoryKb, MemoryBoundKb);
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
}

// kill -9 gives the program no chance to remove its files; the next run does.
TEST_F(KestranyHardeningTest, TheNextRunRemovesWhatAKilledCopyLeft)
{
    const LoopbackHttpServer server(200, "OK", Behaviour::NeverAnswer);
    // Lives outside the callback, which sets it while the child runs; the checks after Start need
    // it.
    std::filesystem::path left;
    const ProgramRun killed =
        Start(GameArguments(), Send("private words"), {{"KESTRANY_ENDPOINT", server.GetEndpoint()}}, KESTRANY_PROGRAM,
              {}, [&](pid_t child) {
                  // Start calls this before it begins to wait for the child, so the process id
                  // still belongs to the child when the signal is sent.
                  left = WaitForTheZip();
                  ::kill(child, SIGKILL);
              });
    EXPECT_EQ(killed.signal, SIGKILL);
    // An empty path must stop the test here, or the next check would look for the file in the
    // test's own current folder.
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(std::filesystem::exists(left / "userdescription.txt"));
    // Makes the folder look two minutes old. The same is done below to a folder still in use,
    // which must survive: age alone does not decide what is removed.
    SetModificationTimeBack(left, 2min);

    // A copy whose report is still on its way keeps its folder, however long that takes.
    std::filesystem::path inUse;
    const ProgramRun sending = Start(
        GameArguments(), Send(), {{"KESTRANY_ENDPOINT", server.GetEndpoint()}}, KESTRANY_PROGRAM, {}, [&](pid_t child) {
            // The folder the killed copy left goes first.
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            // The wait has to come before WaitForTheZip, which returns the first folder holding a
            // zip and could otherwise take the killed copy's folder for the new one.
            while (std::filesystem::exists(left) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
            EXPECT_FALSE(std::filesystem::exists(left));
            inUse = WaitForTheZip();
            if (!inUse.empty()) {
                SetModificationTimeBack(inUse, 2min);
                // A third copy starts and ends while the second is still sending. It sends nothing
                // itself, so the only question is what it does to the other's folder.
                const ProgramRun next = Start(GameArguments(), {"press=dontsend"});
                EXPECT_EQ(next.exitCode, 0) << next.errors;
                EXPECT_TRUE(std::filesystem::exists(inUse / "crashreport.zip"));
            }
            ::kill(child, SIGTERM);
        });
    EXPECT_FALSE(inUse.empty());
    // Unlike SIGKILL above, SIGTERM leaves the program time to remove its folder, yet the run must
    // still count as ended by that signal.
    EXPECT_EQ(sending.signal, SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
}

TEST_F(KestranyHardeningTest, NamesAnAnswerHeaderThatCannotBeRead)
{
    struct Case
    {
        const char* lang;
        Behaviour behaviour;
        // One message box takes three recorded lines, because its text contains line breaks and
        // Start splits the record at each of them.
        std::vector<std::string> box;
    };
    const Case cases[] = {
        {"en_US.UTF-8",
         Behaviour::EndlessHeaderLine,
         {Failed, "", "The server's answer could not be read: its header is too long."}},
        {"de_DE.UTF-8",
         Behaviour::EndlessHeaderLines,
         {"Fehlerbericht nicht gesendet\tDer Fehlerbericht konnte nicht gesendet werden. Bitte prüfe deine "
          "Internetverbindung und versuche es erneut.",
          "", "Die Antwort des Servers konnte nicht gelesen werden: Die Kopfzeilen sind zu lang."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const LoopbackHttpServer server(200, "", c.behaviour);
        const ProgramRun run =
            Start(GameArguments(), Send(), {{"LANG", c.lang}, {"KESTRANY_ENDPOINT", server.GetEndpoint()}});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // Must hold before the last three lines are taken, since stepping back from the end of a
        // shorter vector is undefined.
        ASSERT_GE(run.lines.size(), 3u) << run.errors;
        EXPECT_EQ(std::vector<std::string>(run.lines.end() - 3, run.lines.end()), c.box);
        // The error stream is expected in English in the German case too; only the message box is
        // translated.
        EXPECT_NE(run.errors.find("the transfer failed: the server's answer has a header longer than"),
                  std::string::npos)
            << run.errors;
    }
}
} // namespace
