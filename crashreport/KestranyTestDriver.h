#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

class wxTimer;

namespace crashreport {

class CrashDumper;

// Lets the program's own tests drive it without a person. It exists only when the environment variable
// KESTRANY_TEST_DRIVER names a file of "key=value" lines; a normal start never has one:
//   messages=<path>      each message box is appended to this file as "<caption>\t<text>" and not shown
//   name=, email=        typed into the two fields
//   description=         one line of the description (repeat for more lines)
//   press=send|dontsend  buttons pressed, in order, once the dialog is up
//   closeafter=<ms>      the dialog is closed (as by its close box) that long after driving starts
//   show=<caption>       a message box with this caption is shown after all (for screenshots of it)
// When driving starts, a line "dialog\t<title>\t<send button label>\t<width>x<height>" is written as well.
class KestranyTestDriver
{
public:
    static std::unique_ptr<KestranyTestDriver> FromEnvironment();
    ~KestranyTestDriver();

    // False for a box that is to be shown after all.
    bool RecordMessage(const wxString& text, const wxString& caption) const;
    // Fills the fields and presses the buttons once the event loop runs.
    void Drive(CrashDumper& dialog);

private:
    void Append(const wxString& line) const;
    void Run(CrashDumper& dialog) const;

    std::string messagesPath_;
    wxString name_;
    wxString email_;
    wxString description_;
    std::vector<std::string> presses_;
    int closeAfterMs_ = 0;
    std::vector<wxString> shownCaptions_;
    std::unique_ptr<wxTimer> closeTimer_;
};

} // namespace crashreport
