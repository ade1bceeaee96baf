#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the machine and the operating system are, for the log header and the crash report.
// The readers take their data from /proc, /sys, /etc/os-release, uname, sysinfo and statvfs; the
// parsers behind them take text so tests can feed them any machine's files.
namespace platform {
// Megabytes (2^20 bytes, rounded down) available to the user on the file system holding the
// path; -1 when the system cannot tell (for example when the path does not exist).
int64_t GetFreeDiskSpaceMB(const std::string& path);

struct MemoryStatus
{
    uint64_t totalPhysicalBytes = 0;
    // Share of physical memory in use, 0..100.
    uint32_t loadPercent = 0;
};
// Zeros when the system cannot tell.
MemoryStatus ReadMemoryStatus();
// "In use" is everything the kernel could not hand out without swapping (total − available).
uint32_t MemoryLoadPercent(uint64_t totalBytes, uint64_t availableBytes);
// The "MemAvailable:" line of /proc/meminfo in bytes; nothing when it is missing (old kernels).
std::optional<uint64_t> ParseMemAvailableBytes(const std::string& meminfo);

struct CpuDescription
{
    std::string name;       // e.g. "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz"
    std::string identifier; // e.g. "GenuineIntel Family 6 Model 158 Stepping 10"
    int64_t megahertz = 0;  // 0 when unknown
};
// Describes the first processor of a /proc/cpuinfo text (x86 and ARM layouts).
CpuDescription ParseCpuInfo(const std::string& cpuinfo);
// /proc/cpuinfo; the clock falls back to cpu0's cpufreq maximum where cpuinfo has none.
CpuDescription ReadCpuDescription();

// The distribution's display name from an os-release text: PRETTY_NAME, else NAME and VERSION,
// else "Linux" (the convention's default). Quotes and backslash escapes are removed.
std::string ParseOsReleaseName(const std::string& osRelease);
// Distribution name, kernel name and kernel release, each followed by one blank (an empty piece is
// left out), e.g. "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 ".
std::string FormatOperatingSystemText(const std::string& distribution, const std::string& kernelName,
                                      const std::string& kernelRelease);
// /etc/os-release (or /usr/lib/os-release) and uname; empty when neither can be read.
std::string ReadOperatingSystemText();
} // namespace platform
