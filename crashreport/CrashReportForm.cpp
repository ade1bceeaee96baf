/*
 * Tests and tidies what the player typed and arranges it with the program's values as the parts of
 * the upload form. Name and address pass through RemoveControlCharacters wherever they are checked
 * or used, so the presence check judges the same text that is sent. The description is passed on
 * unchanged, line breaks included.
 */
#include "crashreport/CrashReportForm.h"

#include "crashreport/CrashLogText.h"

namespace crashreport {

UserInputProblem CheckCrashReportUserInput(const CrashReportUserInput& input)
{
    const bool noName = RemoveControlCharacters(input.name).empty();
    const bool noEmail = RemoveControlCharacters(input.email).empty();
    // The case of both missing must be tested first, or one of the single cases would hide it.
    if (noName && noEmail)
        return UserInputProblem::NameAndEmailMissing;
    if (noEmail)
        return UserInputProblem::EmailMissing;
    if (noName)
        return UserInputProblem::NameMissing;
    return UserInputProblem::None;
}

// Works on bytes, not characters. Bytes from 0x80 up are kept unless they form a C1 control, so
// other UTF-8 sequences survive: C3 89 stays whole, since 89 is only judged when it follows C2.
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
                // Skips the second byte as well; left alone it would be a stray continuation byte
                // and spoil the UTF-8.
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
    std::string text;
    // Pieces may already have arrived when the reading fails; they are dropped, so the caller gets
    // the whole text or nothing.
    if (!ConvertCrashLogText(path, [&text](std::string_view piece) { text.append(piece); }))
        return {};
    return text;
}

std::vector<CurlHTTP::FormPart> BuildCrashReportForm(const CrashReportValues& values, const CrashReportUserInput& input,
                                                     const std::string& crashLogTextPath, const std::string& zipPath)
{
    using Content = CurlHTTP::FormContent;
    // The "crashlog" and "dump" parts carry paths instead of contents, so both files must stay in
    // place until the form has been sent.
    return {
        {"desc", Content::CopyContents, input.description},
        {"submitter", Content::CopyContents, RemoveControlCharacters(input.name)},
        {"email", Content::CopyContents, BuildEmailFieldValue(input)},
        {"crashlog", Content::TextFromFile, crashLogTextPath},
        {"appid", Content::CopyContents, values.applicationId},
        {"appver", Content::CopyContents, values.applicationVersion},
        {"dump", Content::File, zipPath},
        {"lang", Content::CopyContents, values.languageName},
        {"readableappname", Content::CopyContents, values.readableApplicationName},
    };
}

} // namespace crashreport
