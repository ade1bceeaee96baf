/*
 * Checks the program's ordinary behaviour from the outside: its command line, its language and
 * catalogs, the fields and zip it sends, and how it ends when sending fails, is cut short or is
 * stopped by a signal. A test gives Start the arguments, a driver script that fills in and presses
 * the dialog, and environment variables such as LANG or KESTRANY_ENDPOINT. Start returns once the
 * program has ended, with the dialog line and message boxes in the order in which they were
 * recorded. Tests that send compare these with what a loopback server received, and several also
 * require tmp_ to be empty afterwards.
 */
#include "tests/crashreport/gui/KestranyProgramFixture.h"
#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/ZipContents.h"

#include <signal.h>

namespace {
using namespace std::chrono_literals;
using kestranytest::ProgramRun;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class KestranyProgramTest : public kestranytest::KestranyProgramFixture
{
};

TEST_F(KestranyProgramTest, ValidatesItsCommandLine)
{
    const std::string folder = game_.MakeFolder("a folder").string();
    const std::string nothing = (game_.Path() / "missing.txt").string();
    struct Case
    {
        const char* label;
        std::vector<std::string> arguments;
        bool starts;
        // Read only when starts is true, so the rejected cases can leave it null.
        const char* title;
    };
    // The cases fix these rules: -v and -a are required, -n may be left out and gives an empty
    // title, and an empty dump, log or report is accepted. A dump that is given must name an
    // existing file, while a report path that names nothing does not stop the program. A folder is
    // refused as dump or log.
    const Case cases[] = {
        {"the game's own form", GameArguments(), true, "Marrowdale"},
        {"values as next arguments",
         {"-v", "1.402", "-a", "marrowdale", "-c", dump_, "-n", "Marrowdale", "-l", log_},
         true,
         "Marrowdale"},
        {"values in double quotes",
         {"-v=\"1.402\"", "-a=\"marrowdale\"", "-c=\"" + dump_ + "\"", "-n=\"Marrowdale\""},
         true,
         "Marrowdale"},
        {"empty dump and log", {"-v=1.402", "-a=marrowdale", "-c=", "-n=Marrowdale", "-l=", "-r="}, true, "Marrowdale"},
        {"report names nothing",
         {"-v=1.402", "-a=marrowdale", "-c=" + dump_, "-n=Marrowdale", "-r=" + nothing},
         true,
         "Marrowdale"},
        {"no readable name", {"-v=1.402", "-a=marrowdale", "-c=" + dump_}, true, ""},
        {"no -a", {"-v=1.402", "-c=" + dump_, "-n=Marrowdale"}, false, nullptr},
        {"no -v", {"-a=marrowdale", "-c=" + dump_, "-n=Marrowdale"}, false, nullptr},
        {"dump is a folder", {"-v=1.402", "-a=marrowdale", "-c=" + folder}, false, nullptr},
        {"dump names nothing", {"-v=1.402", "-a=marrowdale", "-c=" + nothing}, false, nullptr},
        {"log is a folder", {"-v=1.402", "-a=marrowdale", "-c=" + dump_, "-l=" + folder}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = Start(c.arguments, {"press=dontsend"});
        if (c.starts) {
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            // Has compares whole lines, so this covers the title, the button label and the size
            // together.
            EXPECT_TRUE(run.Has(std::string("dialog\t") + c.title + "\tSend Crash Report\t350x430")) << run.errors;
            EXPECT_FALSE(run.Has("Crash report aborted\tInvalid parameters"));
        } else {
            EXPECT_NE(run.exitCode, 0);
            // The exact comparison also proves that no dialog line was recorded before the box.
            EXPECT_EQ(run.lines, std::vector<std::string>{"Crash report aborted\tInvalid parameters"}) << run.errors;
        }
    }
}

TEST_F(KestranyProgramTest, TheParserRejectsWhatItDoesNotKnow)
{
    // Starts from arguments that are accepted on their own, so that only the added -x can be the
    // reason for the refusal.
    auto arguments = GameArguments();
    arguments.push_back("-x=1");
    const ProgramRun run = Start(arguments, {"press=dontsend"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.ShowedTheDialog());
    EXPECT_NE(run.errors.find("Unknown option"), std::string::npos) << run.errors;
}

TEST_F(KestranyProgramTest, SpeaksGermanOnGermanSystemsAndEnglishOtherwise)
{
    struct Case
    {
        const char* lang;
        const char* dialogLine;
        const char* box;
    };
    // Two German locales of different countries must give the same texts and the taller dialog,
    // 480 instead of 430. French stands for a language without a translation and must fall back to
    // English.
    const Case cases[] = {
        {"de_CH.UTF-8", "dialog\tMarrowdale\tFehlerbericht senden\t350x480",
         "Übermittlung abgebrochen.\tBitte gib einen gültigen Namen und eine E-Mail-Adresse ein."},
        {"de_DE.UTF-8", "dialog\tMarrowdale\tFehlerbericht senden\t350x480",
         "Übermittlung abgebrochen.\tBitte gib einen gültigen Namen und eine E-Mail-Adresse ein."},
        {"en_US.UTF-8", "dialog\tMarrowdale\tSend Crash Report\t350x430",
         "Submission aborted.\tPlease enter a valid name and e-mail address."},
        {"fr_FR.UTF-8", "dialog\tMarrowdale\tSend Crash Report\t350x430",
         "Submission aborted.\tPlease enter a valid name and e-mail address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Started from a folder that has nothing to do with the program: the catalogs beside it are found.
        const ProgramRun run = Start(GameArguments(), {"press=send", "press=dontsend"}, {{"LANG", c.lang}});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.lines, (std::vector<std::string>{c.dialogLine, c.box})) << run.errors;
    }
}

// A copy of the program without catalogs beside it finds them only under the three folders relative to the
// folder it was started in.
// The catalogs come from beside the program only: a catalog in or near the folder the program was
// started from (which the game passes on) is never read.
TEST_F(KestranyProgramTest, FindsTheCatalogsOnlyBesideTheProgram)
{
    // The program is copied into a folder of the test's own, where a catalog can be put beside it
    // and taken away without touching the built program's files.
    const TestFolder install;
    const auto program = install.MakeFolder("bin/kestrany") / "kestrany";
    std::filesystem::copy_file(KESTRANY_PROGRAM, program);
    // The catalog is taken from beside the built program, so the cases differ only in where the
    // same file lies.
    const auto catalog = std::filesystem::path(KESTRANY_PROGRAM).parent_path() / "internationalization/de/de.mo";
    // Two levels deep, so that the parent folder used by the "../internationalization" case still
    // lies inside install.
    const auto current = install.MakeFolder("game/current");
    const auto beside = program.parent_path() / "internationalization";

    struct Case
    {
        const char* label;
        std::filesystem::path catalogFolder; // empty: no catalog anywhere
        const char* sendLabel;
    };
    // "Send Error Report" is the text shown when no catalog is read; the English runs in the other
    // tests show "Send Crash Report". The size stays 350x480 in every case, so it follows the
    // locale and not the catalog.
    const Case cases[] = {
        {"beside the program", beside / "de", "Fehlerbericht senden"},
        {"in the current folder", current / "de", "Send Error Report"},
        {"in ../internationalization", current.parent_path() / "internationalization/de/LC_MESSAGES",
         "Send Error Report"},
        {"in internationalization below the current folder", current / "internationalization/de", "Send Error Report"},
        {"no catalog: English texts, German size", {}, "Send Error Report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All three places are cleared before each case, or the catalog of an earlier case could
        // still be found in a later one. The current folder is then made again even when it stays
        // empty, because the program is started in it.
        std::filesystem::remove_all(current);
        std::filesystem::remove_all(current.parent_path() / "internationalization");
        std::filesystem::remove_all(beside);
        std::filesystem::create_directories(current);
        if (!c.catalogFolder.empty()) {
            std::filesystem::create_directories(c.catalogFolder);
            // copy_file reports an error when the target exists, and it does not create folders;
            // the clearing and create_directories above take care of both.
            std::filesystem::copy_file(catalog, c.catalogFolder / "de.mo");
        }
        const ProgramRun run = Start(GameArguments(), {"press=dontsend"}, {{"LANG", "de_AT.UTF-8"}}, program, current);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.lines,
                  (std::vector<std::string>{std::string("dialog\tMarrowdale\t") + c.sendLabel + "\t350x480"}))
            << run.errors;
    }
}

TEST_F(KestranyProgramTest, SendsTheReportToTheConfiguredEndpoint)
{
    const LoopbackHttpServer server;
    // LANG is not given, so Start sets en_US.UTF-8; the English texts and the "english" in the
    // lang field depend on that.
    const ProgramRun run =
        Start(GameArguments("Marrowdale Puzzle"),
              {"name=Ann", "email=ann@example.org", "description=It crashed", "description=on level 3.", "press=send"},
              {{"KESTRANY_ENDPOINT", server.GetEndpoint()}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The run ends after a single press: once the report has been sent, no second press is needed
    // to close the dialog.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  "dialog\tMarrowdale Puzzle\tSend Crash Report\t350x430",
                  "Ready to send...\tPlease click OK to start sending your crash report. Sending it might take up "
                  "to 2 minutes, depending on your internet connection!",
                  "Thank You!\tThe crash report has been successfully sent. Thanks for your help!"}))
        << run.errors;
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    std::map<std::string, std::string> fields;
    for (const auto& part : requests[0].parts)
        fields[part.name] = part.body;
    // Each description line of the driver script adds one line to the text, joined by a line
    // break.
    EXPECT_EQ(fields["desc"], "It crashed\non level 3.");
    EXPECT_EQ(fields["submitter"], "Ann");
    // An address with an @ is sent together with the name, which is put in quotes before the
    // bracketed address.
    EXPECT_EQ(fields["email"], "\"Ann\" <ann@example.org>");
    // The report file is "a\nb\nc\n"; the field drops its last line break, whereas the
    // crashlog.txt entry below has the file's full text.
    EXPECT_EQ(fields["crashlog"], "a\nb\nc");
    EXPECT_EQ(fields["appid"], "marrowdale");
    EXPECT_EQ(fields["appver"], "1.402");
    EXPECT_EQ(fields["lang"], "english");
    EXPECT_EQ(fields["readableappname"], "Marrowdale Puzzle");
    // The description follows the name with nothing in between, hence "AnnIt". The order of the
    // entries is checked as well, since vectors compare element by element.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"crashlog.txt", "a\nb\nc\n"},
        {"crashdump.dmp", "dump"},
        {"UserDescription.txt", "crash report submitted by AnnIt crashed\non level 3."},
        {"mainlog.txt", "log"}};
    EXPECT_EQ(ReadZipEntries(fields["dump"]), entries);
}

// The game passes UTF-8, whatever the player's locale says (or whether the C library has it at all).
TEST_F(KestranyProgramTest, ReadsItsArgumentsAsUtf8WhateverTheLocale)
{
    game_.MakeFolder("Spielst\xc3\xa4nde");
    // The dash, bytes e2 80 93, has no place in Latin-1, so a conversion through that character
    // set could not bring the path or the name through whole.
    const std::string dump = game_.Write("Spielst\xc3\xa4nde/Absturz \xe2\x80\x93 1.dmp", "dump").string();
    const std::string report = game_.Write("Spielst\xc3\xa4nde/Bericht.txt", "Zeile 1\nZeile 2\n").string();
    const std::string name = "R\xc3\xa4tsel \xe2\x80\x93 Tempel";
    // "C" names no UTF-8 character set, while the others do; the results must be the same for all
    // four.
    for (const char* lang : {"C", "de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(lang);
        // A new server for each locale keeps its list of requests to this run, so exactly one is
        // expected.
        const LoopbackHttpServer server;
        const ProgramRun run =
            Start({"-v=1.402", "-a=marrowdale", "-c=" + dump, "-n=" + name, "-l=" + log_, "-r=" + report},
                  {"name=J\xc3\xbcrgen", "email=j@example.org", "press=send"},
                  {{"LANG", lang}, {"KESTRANY_ENDPOINT", server.GetEndpoint()}});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.lines.empty()) << run.errors;
        // With a start position of 0, rfind matches only at the beginning of the line. The tab
        // after the name makes sure that the title ends there.
        EXPECT_EQ(run.lines.front().rfind("dialog\t" + name + "\t", 0), 0u) << run.lines.front();
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u) << run.errors;
        std::map<std::string, std::string> fields;
        for (const auto& part : requests[0].parts)
            fields[part.name] = part.body;
        EXPECT_EQ(fields["readableappname"], name);
        EXPECT_EQ(fields["submitter"], "J\xc3\xbcrgen");
        EXPECT_EQ(fields["crashlog"], "Zeile 1\nZeile 2");
        EXPECT_EQ(ReadZipEntries(fields["dump"]).size(), 4u);
    }
}

TEST_F(KestranyProgramTest, AServerThatNeverAnswersEndsInCrashReportFailed)
{
    const LoopbackHttpServer server(200, "OK", LoopbackHttpServer::Behaviour::NeverAnswer);
    const auto start = std::chrono::steady_clock::now();
    // "ann.example" has no @ and is still accepted: the run goes on to the transfer. The second
    // press closes the dialog, which stays open after the failure.
    const ProgramRun run = Start(GameArguments(), {"name=Ann", "email=ann.example", "press=send", "press=dontsend"},
                                 {{"KESTRANY_ENDPOINT", server.GetEndpoint()}, {"KESTRANY_TIMEOUT_SECONDS", "1"}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The dialog, the "Ready to send..." box and the failure box; the last is read by index below,
    // so the count has to be right first.
    ASSERT_EQ(run.lines.size(), 3u) << run.errors;
    EXPECT_EQ(run.lines[2], "Crash report failed\tThe crash report could not be sent. Please check your internet "
                            "connection and try again.");
    // Shows that the report did reach the server, and that the program did not send it a second
    // time after the timeout.
    EXPECT_EQ(server.GetRequests().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
}

TEST_F(KestranyProgramTest, ThePlaceholderEndpointIsNeverReachedButFailsCleanly)
{
    const ProgramRun run =
        Start(GameArguments(), {"name=Ann", "email=ann.example", "press=send", "press=dontsend"},
              {{"KESTRANY_ENDPOINT", "http://crashreports.marrowdale.invalid/cgi-bin/crashreport.pl"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // One line fewer than after a timeout: the "Ready to send..." box does not appear, so the
    // endpoint is turned down before the user is asked to start sending.
    ASSERT_EQ(run.lines.size(), 2u) << run.errors;
    EXPECT_EQ(run.lines[1], "Crash report failed\tThe crash report could not be sent. Please check your internet "
                            "connection and try again.");
    // The error stream gives the real reason, which the message box, worded as for a connection
    // failure, does not tell.
    EXPECT_NE(run.errors.find("neither https nor http to a loopback address"), std::string::npos) << run.errors;
}
} // namespace

// A server that takes its time must not freeze the dialog: closing it while the report is on its way aborts
// the transfer at once and leaves nothing behind.
TEST_F(KestranyProgramTest, ClosingTheWindowWhileTheReportIsOnItsWayAbortsTheTransfer)
{
    const LoopbackHttpServer server(200, "OK", LoopbackHttpServer::Behaviour::NeverAnswer);
    const auto start = std::chrono::steady_clock::now();
    // KESTRANY_TIMEOUT_SECONDS is not set, so a short limit cannot end the transfer in place of
    // the close.
    const ProgramRun run = Start(GameArguments(), {"name=Ann", "email=ann.example", "press=send", "closeafter=1500"},
                                 {{"KESTRANY_ENDPOINT", server.GetEndpoint()}});
    // Far below the transfer's own two-minute limit, with room for a loaded machine: the close ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // After the "Ready to send..." box nothing more is recorded: a transfer ended by closing the
    // window must not be announced as a failure.
    ASSERT_EQ(run.lines.size(), 2u) << run.errors;
    EXPECT_EQ(run.lines[1].rfind("Ready to send...\t", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
}

TEST_F(KestranyProgramTest, ATerminationSignalWhileSendingLeavesNoPrivateFilesBehind)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const LoopbackHttpServer server(200, "OK", LoopbackHttpServer::Behaviour::NeverAnswer);
        // Set inside the callback and checked after the run; without it, an empty tmp_ could
        // simply mean that the signal came before a file was written.
        bool sawFiles = false;
        const ProgramRun run =
            Start(GameArguments(), {"name=Ann", "email=ann.example", "description=private words", "press=send"},
                  {{"KESTRANY_ENDPOINT", server.GetEndpoint()}}, KESTRANY_PROGRAM, {}, [&](pid_t child) {
                      // Until the report is on its way: its private folder holds the zip then.
                      const auto deadline = std::chrono::steady_clock::now() + 20s;
                      while (!sawFiles && std::chrono::steady_clock::now() < deadline) {
                          // Once a zip has been seen the flag stays true, whatever the remaining
                          // entries hold.
                          for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path()))
                              sawFiles = sawFiles || std::filesystem::exists(entry.path() / "crashreport.zip");
                          if (!sawFiles)
                              std::this_thread::sleep_for(20ms);
                      }
                      ::kill(child, signalNumber);
                  });
        EXPECT_TRUE(sawFiles);
        // The program must end by the signal itself and not by an exit code of its own, even
        // though it removes its files first.
        EXPECT_EQ(run.signal, signalNumber) << run.errors;
        EXPECT_TRUE(std::filesystem::is_empty(tmp_.Path()));
    }
}
