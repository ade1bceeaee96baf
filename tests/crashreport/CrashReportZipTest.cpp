#include "crashreport/CrashReportZip.h"

#include "tests/crashreport/support/TestFolder.h"
#include "tests/crashreport/support/ZipContents.h"

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(CrashReportZip, PacksTheFilesInOrderUnderTheirEntryNames)
{
    const TestFolder folder;
    const std::string binary("\x00\x01\xff\x7f"
                             "dump",
                             8);
    CrashReportZip zip;
    zip.AddFile("crashlog.txt", folder.Write("report.txt", "a\nb\nc\n"));
    zip.AddFile("crashdump.dmp", folder.Write("crash dump.dmp", binary));
    zip.AddFile("UserDescription.txt", folder.Write("userdescription.txt", "crash report submitted by Ann"));
    zip.AddFile("mainlog.txt", folder.Write("log.txt", std::string(100000, 'x')));
    const Entries expected = {{"crashlog.txt", "a\nb\nc\n"},
                              {"crashdump.dmp", binary},
                              {"UserDescription.txt", "crash report submitted by Ann"},
                              {"mainlog.txt", std::string(100000, 'x')}};
    EXPECT_EQ(ReadZipEntries(zip.Finish()), expected);
}

TEST(CrashReportZip, AFileThatCannotBeReadIsAnError)
{
    const TestFolder folder;
    CrashReportZip zip;
    EXPECT_THROW(zip.AddFile("crashdump.dmp", folder.Path() / "missing.dmp"), CrashReportZip::Error);
    EXPECT_THROW(zip.AddFile("crashdump.dmp", folder.MakeFolder("a folder")), CrashReportZip::Error);
    EXPECT_THROW(zip.AddFile("crashdump.dmp", "/dev/null"), CrashReportZip::Error);
    // Nothing was added: libzip would write no archive at all, which must not pass for one.
    EXPECT_THROW(zip.Finish(), CrashReportZip::Error);
}

TEST(CrashReportZip, AFileThatVanishesAfterAddingStillGetsPacked)
{
    const TestFolder folder;
    const auto dump = folder.Write("crashdump.dmp", "dump");
    CrashReportZip zip;
    zip.AddFile("crashdump.dmp", dump);
    // The file was opened when added; what was checked is what is packed.
    std::filesystem::remove(dump);
    folder.Write("crashdump.dmp", "replaced");
    const Entries expected = {{"crashdump.dmp", "dump"}};
    EXPECT_EQ(ReadZipEntries(zip.Finish()), expected);
}

TEST(CrashReportZip, CannotBeFinishedTwice)
{
    const TestFolder folder;
    CrashReportZip zip;
    zip.AddFile("mainlog.txt", folder.Write("log.txt", "log"));
    EXPECT_FALSE(zip.Finish().empty());
    EXPECT_THROW(zip.Finish(), CrashReportZip::Error);
    EXPECT_THROW(zip.AddFile("mainlog.txt", folder.Path() / "log.txt"), CrashReportZip::Error);
}
} // namespace
