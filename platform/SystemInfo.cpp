#include "platform/SystemInfo.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <vector>

namespace platform {
namespace {
// Files under /proc report a size of 0, so they are read to the end rather than by size.
std::optional<std::string> ReadWholeFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first "key : value" line of a /proc/cpuinfo text with this key.
std::string CpuInfoValue(const std::string& cpuinfo, const std::string& key)
{
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Trim(line.substr(0, colon)) == key)
            return Trim(line.substr(colon + 1));
    }
    return std::string();
}

// Joins the non-empty values as "label value" pairs with blanks between them.
std::string LabelledPieces(const std::vector<std::pair<const char*, std::string>>& pieces)
{
    std::string text;
    for (const auto& [label, value] : pieces) {
        if (value.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += label;
        if (*label != '\0')
            text += ' ';
        text += value;
    }
    return text;
}

// The value of an os-release assignment: shell-style quoting without expansion.
std::string UnquoteOsReleaseValue(const std::string& raw)
{
    if (raw.size() < 2 || (raw.front() != '"' && raw.front() != '\'') || raw.back() != raw.front())
        return raw;
    const std::string inner = raw.substr(1, raw.size() - 2);
    if (raw.front() == '\'')
        return inner;
    std::string value;
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size())
            ++i;
        value += inner[i];
    }
    return value;
}
} // namespace

int64_t GetFreeDiskSpaceMB(const std::string& path)
{
    struct statvfs info
    {
    };
    if (path.empty() || ::statvfs(path.c_str(), &info) != 0)
        return -1;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
    return static_cast<int64_t>(bytes >> 20);
}

uint32_t MemoryLoadPercent(uint64_t totalBytes, uint64_t availableBytes)
{
    if (totalBytes == 0)
        return 0;
    if (availableBytes > totalBytes)
        availableBytes = totalBytes;
    const auto used = static_cast<unsigned __int128>(totalBytes - availableBytes);
    return static_cast<uint32_t>((used * 100 + totalBytes / 2) / totalBytes);
}

std::optional<uint64_t> ParseMemAvailableBytes(const std::string& meminfo)
{
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        uint64_t kilobytes = 0;
        std::string unit;
        if (!(fields >> kilobytes))
            return std::nullopt;
        fields >> unit;
        return unit == "kB" || unit.empty() ? kilobytes * 1024 : kilobytes;
    }
    return std::nullopt;
}

MemoryStatus ReadMemoryStatus()
{
    struct sysinfo info
    {
    };
    if (::sysinfo(&info) != 0)
        return {};
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    MemoryStatus status;
    status.totalPhysicalBytes = static_cast<uint64_t>(info.totalram) * unit;
    std::optional<uint64_t> available;
    if (const auto meminfo = ReadWholeFile("/proc/meminfo"))
        available = ParseMemAvailableBytes(*meminfo);
    if (!available)
        available = (static_cast<uint64_t>(info.freeram) + info.bufferram) * unit;
    status.loadPercent = MemoryLoadPercent(status.totalPhysicalBytes, *available);
    return status;
}

CpuDescription ParseCpuInfo(const std::string& cpuinfo)
{
    CpuDescription cpu;
    for (const char* key : {"model name", "Processor", "cpu model", "Hardware"}) {
        cpu.name = CpuInfoValue(cpuinfo, key);
        if (!cpu.name.empty())
            break;
    }
    const std::string vendor = CpuInfoValue(cpuinfo, "vendor_id");
    const std::string family = CpuInfoValue(cpuinfo, "cpu family");
    if (!vendor.empty() || !family.empty()) {
        cpu.identifier = LabelledPieces({{"", vendor},
                                         {"Family", family},
                                         {"Model", CpuInfoValue(cpuinfo, "model")},
                                         {"Stepping", CpuInfoValue(cpuinfo, "stepping")}});
    } else {
        cpu.identifier = LabelledPieces({{"Implementer", CpuInfoValue(cpuinfo, "CPU implementer")},
                                         {"Architecture", CpuInfoValue(cpuinfo, "CPU architecture")},
                                         {"Variant", CpuInfoValue(cpuinfo, "CPU variant")},
                                         {"Part", CpuInfoValue(cpuinfo, "CPU part")},
                                         {"Revision", CpuInfoValue(cpuinfo, "CPU revision")}});
    }
    const std::string mhz = CpuInfoValue(cpuinfo, "cpu MHz");
    if (!mhz.empty()) {
        char* end = nullptr;
        const double value = std::strtod(mhz.c_str(), &end);
        if (end != mhz.c_str() && value > 0 && value < 1e9)
            cpu.megahertz = std::llround(value);
    }
    return cpu;
}

CpuDescription ReadCpuDescription()
{
    CpuDescription cpu;
    if (const auto cpuinfo = ReadWholeFile("/proc/cpuinfo"))
        cpu = ParseCpuInfo(*cpuinfo);
    if (cpu.megahertz == 0) {
        if (const auto khz = ReadWholeFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
            cpu.megahertz = std::strtoll(khz->c_str(), nullptr, 10) / 1000;
    }
    return cpu;
}

std::string ParseOsReleaseName(const std::string& osRelease)
{
    std::string prettyName, name, version;
    std::istringstream lines(osRelease);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = UnquoteOsReleaseValue(line.substr(equals + 1));
        if (key == "PRETTY_NAME")
            prettyName = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION")
            version = value;
    }
    if (!prettyName.empty())
        return prettyName;
    if (!name.empty())
        return version.empty() ? name : name + " " + version;
    return "Linux";
}

std::string FormatOperatingSystemText(const std::string& distribution, const std::string& kernelName,
                                      const std::string& kernelRelease)
{
    std::string text;
    for (const std::string* piece : {&distribution, &kernelName, &kernelRelease}) {
        if (!piece->empty())
            text += *piece + " ";
    }
    return text;
}

std::string ReadOperatingSystemText()
{
    std::optional<std::string> osRelease = ReadWholeFile("/etc/os-release");
    if (!osRelease)
        osRelease = ReadWholeFile("/usr/lib/os-release");
    utsname names{};
    const bool haveKernel = ::uname(&names) == 0;
    if (!osRelease && !haveKernel)
        return std::string();
    return FormatOperatingSystemText(osRelease ? ParseOsReleaseName(*osRelease) : std::string(),
                                     haveKernel ? names.sysname : "", haveKernel ? names.release : "");
}
} // namespace platform
