#pragma once

#include <string>

namespace crashreport {

// Where and how patiently the report is sent. The program keeps no settings files; two environment variables
// override the built-in values:
//   KESTRANY_ENDPOINT         the full URL the form is posted to. Only https, or plain http to a loopback
//                             address (127.0.0.0/8, ::1, localhost), is accepted.
//   KESTRANY_TIMEOUT_SECONDS  the longest a whole transfer may take (the connect time-out is capped to it).
// The built-in endpoint is a placeholder under the reserved domain ".invalid": a build that is to send real
// reports sets the maker's server there.
struct CrashReportSettings
{
    static constexpr const char* DefaultEndpoint = "https://crashreports.marrowdale.invalid/cgi-bin/crashreport.pl";
    static constexpr long DefaultConnectTimeoutSeconds = 15;
    // The "Ready to send..." box promises up to two minutes.
    static constexpr long DefaultTotalTimeoutSeconds = 120;

    std::string endpoint = DefaultEndpoint;
    long connectTimeoutSeconds = DefaultConnectTimeoutSeconds;
    long totalTimeoutSeconds = DefaultTotalTimeoutSeconds;

    // The built-in values with the environment's overrides; a bad override is reported on the standard error
    // stream and the built-in value kept.
    static CrashReportSettings FromEnvironment();
};

// True when the report may go to this URL: https to any host, or http to a loopback address. Otherwise the
// reason is left in whyNot.
bool IsAllowedCrashReportEndpoint(const std::string& url, std::string& whyNot);

} // namespace crashreport
