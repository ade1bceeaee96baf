#include "crashreport/CrashReportForm.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <wx/convauto.h>
#include <wx/string.h>

namespace crashreport {

UserInputProblem CheckCrashReportUserInput(const CrashReportUserInput& input)
{
    const bool noName = RemoveControlCharacters(input.name).empty();
    const bool noEmail = RemoveControlCharacters(input.email).empty();
    if (noName && noEmail)
        return UserInputProblem::NameAndEmailMissing;
    if (noEmail)
        return UserInputProblem::EmailMissing;
    if (noName)
        return UserInputProblem::NameMissing;
    return UserInputProblem::None;
}

std::string RemoveControlCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f)
            continue;
        // C1 controls (U+0080 to U+009F) are C2 80 to C2 9F in UTF-8.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                ++i;
                continue;
            }
        }
        kept += text[i];
    }
    return kept;
}

std::string BuildEmailFieldValue(const CrashReportUserInput& input)
{
    return "\"" + RemoveControlCharacters(input.name) + "\" <" + RemoveControlCharacters(input.email) + ">";
}

std::string BuildUserDescriptionText(const CrashReportUserInput& input)
{
    return "crash report submitted by " + RemoveControlCharacters(input.name) + input.description;
}

std::string ReadCrashLogText(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof())
        return {};
    // Decoded here rather than by a wx file reader, which would need the name in the locale's encoding.
    const std::string text = wxString(bytes.data(), wxConvAuto(), bytes.size()).utf8_string();

    std::string joined;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineStart > 0)
            joined += '\n';
        joined.append(text, lineStart, (lineEnd == std::string::npos ? text.size() : lineEnd) - lineStart);
        if (lineEnd == std::string::npos)
            break;
        // "\r\n", "\n" and a lone "\r" each end one line.
        lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
    return joined;
}

std::vector<CurlHTTP::FormPart> BuildCrashReportForm(const CrashReportValues& values, const CrashReportUserInput& input,
                                                     const std::string& crashLogText, const std::string& zipPath)
{
    using Content = CurlHTTP::FormContent;
    return {
        {"desc", Content::CopyContents, input.description},
        {"submitter", Content::CopyContents, RemoveControlCharacters(input.name)},
        {"email", Content::CopyContents, BuildEmailFieldValue(input)},
        {"crashlog", Content::CopyContents, crashLogText},
        {"appid", Content::CopyContents, values.applicationId},
        {"appver", Content::CopyContents, values.applicationVersion},
        {"dump", Content::File, zipPath},
        {"lang", Content::CopyContents, values.languageName},
        {"readableappname", Content::CopyContents, values.readableApplicationName},
    };
}

} // namespace crashreport
