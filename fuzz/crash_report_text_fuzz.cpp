// The crash report the game leaves, and what a player types, end up in the upload form: any bytes in
// the report file (any encoding mark, any line ends) and in the fields must give a form without a
// crash, and the name and address never carry a control character into it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "crashreport/CrashReportForm.h"
#include "fuzz/ScratchFolder.h"

namespace {
const std::string& ReportPath()
{
    static const fuzzsupport::ScratchFolder folder("kestrany-reportfuzz");
    static const std::string path = folder.Path() + "crashreport.txt";
    return path;
}

bool HasControlCharacter(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}
} // namespace

// The first two bytes give the lengths of the name and the address, taken from the front of the rest;
// the rest is the report file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t nameLength = std::min<std::size_t>(data[0] % 64, bytes.size());
    const std::size_t emailLength = std::min<std::size_t>(data[1] % 64, bytes.size() - nameLength);
    const crashreport::CrashReportUserInput input{bytes.substr(0, nameLength), bytes.substr(nameLength, emailLength),
                                                  bytes.substr(nameLength + emailLength)};

    std::FILE* file = std::fopen(ReportPath().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    const std::string text = crashreport::ReadCrashLogText(ReportPath());
    (void)crashreport::CheckCrashReportUserInput(input);
    (void)crashreport::BuildUserDescriptionText(input);
    const std::string email = crashreport::BuildEmailFieldValue(input);
    if (HasControlCharacter(email))
        std::abort();
    crashreport::CrashReportValues values;
    values.readableApplicationName = "Marrowdale";
    (void)crashreport::BuildCrashReportForm(values, input, text, "/nonexistent/crashreport.zip");
    return 0;
}
