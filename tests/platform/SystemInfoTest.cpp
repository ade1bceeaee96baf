/*
 * Checks the parsers for CPU, memory and system release text on fixed input, then the functions
 * that read the running machine. The parsers take their text as an argument, so exact results can
 * be demanded of them. The live readings differ from one computer to the next, so for them the
 * tests check just ranges and the form of the result.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// The second processor block carries another model name and clock, so a parser that lets later
// lines overwrite earlier ones fails. The first block's 3191.6 MHz must come out rounded as 3192,
// not cut to 3191.
const char* const kIntelCpuInfo = "processor\t: 0\n"
                                  "vendor_id\t: GenuineIntel\n"
                                  "cpu family\t: 6\n"
                                  "model\t\t: 158\n"
                                  "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                                  "stepping\t: 10\n"
                                  "cpu MHz\t\t: 3191.6\n"
                                  "\n"
                                  "processor\t: 1\n"
                                  "vendor_id\t: GenuineIntel\n"
                                  "model name\t: Second Processor\n"
                                  "cpu MHz\t\t: 800.000\n";

// There is no vendor, model name or clock line here. The name must then come from the Hardware
// line after the blank line, the identifier from the CPU fields, and the megahertz stay 0 instead
// of being taken from BogoMIPS.
const char* const kArmCpuInfo = "processor\t: 0\n"
                                "BogoMIPS\t: 48.00\n"
                                "CPU implementer\t: 0x41\n"
                                "CPU architecture: 8\n"
                                "CPU variant\t: 0x0\n"
                                "CPU part\t: 0xd08\n"
                                "CPU revision\t: 3\n"
                                "\n"
                                "Hardware\t: BCM2835\n";
} // namespace

TEST(SystemInfo, ParseCpuInfoTable)
{
    struct Case
    {
        const char* name;
        const char* cpuinfo;
        const char* cpuName;
        const char* identifier;
        int64_t megahertz;
    };
    const Case cases[] = {
        {"intel", kIntelCpuInfo, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
         "GenuineIntel Family 6 Model 158 Stepping 10", 3192},
        {"arm", kArmCpuInfo, "BCM2835", "Implementer 0x41 Architecture 8 Variant 0x0 Part 0xd08 Revision 3", 0},
        {"vendor only", "vendor_id : AuthenticAMD\n", "", "AuthenticAMD", 0},
        {"bad clock", "model name : X\ncpu MHz : fast\n", "X", "", 0},
        {"empty", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::CpuDescription cpu = platform::ParseCpuInfo(c.cpuinfo);
        EXPECT_EQ(cpu.name, c.cpuName);
        EXPECT_EQ(cpu.identifier, c.identifier);
        EXPECT_EQ(cpu.megahertz, c.megahertz);
    }
}

TEST(SystemInfo, MemoryLoadTable)
{
    struct Case
    {
        uint64_t total, available;
        uint32_t percent;
    };
    // The load is the used share, rounded: 3 total with 1 available is 66.67, so 67. More
    // available than total gives 0 instead of wrapping below zero, and a total of 0 must not
    // divide. In the last case, multiplying the used 2^61 bytes by 100 would overflow 64 bits.
    const Case cases[] = {{1000, 1000, 0},
                          {1000, 0, 100},
                          {1000, 250, 75},
                          {1000, 2000, 0},
                          {0, 0, 0},
                          {3, 1, 67},
                          {uint64_t(1) << 62, uint64_t(1) << 61, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.available));
        EXPECT_EQ(platform::MemoryLoadPercent(c.total, c.available), c.percent);
    }
}

TEST(SystemInfo, ParseMemAvailable)
{
    EXPECT_EQ(platform::ParseMemAvailableBytes("MemTotal:  16000 kB\nMemFree:  100 kB\nMemAvailable:  8000 kB\n"),
              uint64_t(8000) * 1024);
    // MemFree is no substitute: without a MemAvailable line there is no value at all, which
    // callers can tell from 0 bytes.
    EXPECT_EQ(platform::ParseMemAvailableBytes("MemTotal:  16000 kB\nMemFree:  100 kB\n"), std::nullopt);
    EXPECT_EQ(platform::ParseMemAvailableBytes("MemAvailable: lots\n"), std::nullopt);
}

TEST(SystemInfo, ParseOsReleaseNameTable)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // PRETTY_NAME wins even when it comes last; without it NAME and VERSION are joined by a blank,
    // and with nothing usable the result is "Linux". Inside double quotes a backslash escapes a
    // quote, a backslash or a dollar sign.
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"# comment\nNAME=Fedora\nVERSION='39 (Workstation)'\n", "Fedora 39 (Workstation)"},
        {"NAME=Arch\n", "Arch"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"\n", "Say \"hi\" \\ $HOME"},
        {"  PRETTY_NAME=\"Indented\"  \r\n", "Indented"},
        {"", "Linux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::ParseOsReleaseName(c.text), c.expected);
    }
}

TEST(SystemInfo, OperatingSystemTextPiecesEndInOneBlank)
{
    EXPECT_EQ(platform::FormatOperatingSystemText("Debian GNU/Linux 12 (bookworm)", "Linux", "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 ");
    // An empty piece adds no blank of its own, so the text never starts with one.
    EXPECT_EQ(platform::FormatOperatingSystemText("", "Linux", "6.1"), "Linux 6.1 ");
    EXPECT_EQ(platform::FormatOperatingSystemText("", "", ""), "");
    const std::string live = platform::ReadOperatingSystemText();
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live.back(), ' ');
}

TEST(SystemInfo, FreeDiskSpace)
{
    EXPECT_GE(platform::GetFreeDiskSpaceMB("/tmp"), 0);
    // Failure is -1, because 0 is a valid answer for a full disk.
    EXPECT_EQ(platform::GetFreeDiskSpaceMB("/no/such/folder/anywhere"), -1);
    EXPECT_EQ(platform::GetFreeDiskSpaceMB(""), -1);
}

TEST(SystemInfo, LiveMachineIsDescribed)
{
    const platform::MemoryStatus memory = platform::ReadMemoryStatus();
    EXPECT_GT(memory.totalPhysicalBytes, 0u);
    EXPECT_LE(memory.loadPercent, 100u);
    EXPECT_GE(platform::ReadCpuDescription().megahertz, 0);
}
