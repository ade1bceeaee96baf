#pragma once

#include "crashreport/CrashReportValues.h"
#include "crashreport/CurlHTTP.h"

#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// What the player typed into the dialog, as UTF-8.
struct CrashReportUserInput
{
    std::string name;
    std::string email;
    std::string description;
};

enum class UserInputProblem
{
    None,
    NameAndEmailMissing,
    EmailMissing,
    NameMissing
};

// Only presence is tested: a name of blanks passes, and the address is not checked any further. Control
// characters do not count, since they are removed before sending.
UserInputProblem CheckCrashReportUserInput(const CrashReportUserInput& input);

// Removes the control characters (C0, DEL and C1) so that a name or address cannot break a form value or a mail
// header on the server into lines.
std::string RemoveControlCharacters(std::string_view text);

// The "email" field: "\"" + name + "\" <" + address + ">", with control characters removed from both.
std::string BuildEmailFieldValue(const CrashReportUserInput& input);

// The contents of "userdescription.txt": "crash report submitted by " + name, then the description directly.
std::string BuildUserDescriptionText(const CrashReportUserInput& input);

// The crash report's text for the "crashlog" field (see ConvertCrashLogText) in one string; empty when the file
// cannot be read.
std::string ReadCrashLogText(const std::string& path);

// The nine parts of the upload form in the order the server expects them; the "crashlog" text is read from the
// file crashLogTextPath (ConvertCrashLogText's output) as the form is sent.
std::vector<CurlHTTP::FormPart> BuildCrashReportForm(const CrashReportValues& values, const CrashReportUserInput& input,
                                                     const std::string& crashLogTextPath, const std::string& zipPath);

} // namespace crashreport
