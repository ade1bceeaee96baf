#pragma once

#include <string>

namespace crashreport {

// What the game tells the crash-report program on its command line, plus the language start-up chose.
// Filled once at start-up; every value is empty until set.
struct CrashReportValues
{
    std::string applicationId;           // -a: form field "appid"
    std::string applicationVersion;      // -v: form field "appver"
    std::string crashDumpPath;           // -c: zip entry "crashdump.dmp"; empty when the game could not write a dump
    std::string crashReportPath;         // -r: form field "crashlog", zip entry "crashlog.txt"
    std::string readableApplicationName; // -n: dialog title, APPNAME in the introduction, "readableappname"
    std::string languageName;            // "english" or "german": dialog size, form field "lang"
    std::string mainLogPath;             // -l: zip entry "mainlog.txt"; empty when the game could not write its log
};

} // namespace crashreport
