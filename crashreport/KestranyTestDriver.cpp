/*
 * Replays a scripted session against the crash dialog and writes down what a person would have
 * seen. The script is read once at startup; driving then arms an optional close timer and queues
 * the run, which reports the dialog, fills its fields and presses its buttons in order. Message
 * boxes take a separate path: the application offers each one for recording and shows it only when
 * told to. Both paths write through the same appending function.
 */
#include "crashreport/KestranyTestDriver.h"

#include "crashreport/CrashDumper.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace crashreport {

std::unique_ptr<KestranyTestDriver> KestranyTestDriver::FromEnvironment()
{
    const char* path = std::getenv("KESTRANY_TEST_DRIVER");
    if (!path || !*path)
        return nullptr;
    std::ifstream file(path);
    if (!file) {
        std::cerr << "kestrany: cannot read the test driver file " << path << "\n";
        return nullptr;
    }
    auto driver = std::unique_ptr<KestranyTestDriver>(new KestranyTestDriver);
    std::string line;
    while (std::getline(file, line)) {
        // The split is at the first equals sign, so a value may contain more of them: name=a=b
        // sets the name to a=b. Lines without one are skipped, as are unknown keys.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "messages")
            driver->messagesPath_ = value;
        else if (key == "name")
            driver->name_ = wxString::FromUTF8(value);
        else if (key == "email")
            driver->email_ = wxString::FromUTF8(value);
        else if (key == "description")
            driver->description_ += (driver->description_.empty() ? "" : "\n") + wxString::FromUTF8(value);
        else if (key == "press")
            driver->presses_.push_back(value);
        else if (key == "show")
            driver->shownCaptions_.push_back(wxString::FromUTF8(value));
        else if (key == "closeafter")
            driver->closeAfterMs_ = std::atoi(value.c_str());
    }
    // wx's own complaints (a usage message, say) would otherwise wait in a box for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return driver;
}

void KestranyTestDriver::Append(const wxString& line) const
{
    // Without a messages path the lines go to the standard error stream. Otherwise the file is
    // reopened for each line, so a line is written out before the program goes on.
    if (messagesPath_.empty()) {
        std::cerr << line.utf8_string() << "\n";
        return;
    }
    std::ofstream file(messagesPath_, std::ios::app);
    file << line.utf8_string() << "\n";
}

bool KestranyTestDriver::RecordMessage(const wxString& text, const wxString& caption) const
{
    Append(caption + "\t" + text);
    // The box is recorded either way; only an exact caption match makes the result false.
    return std::find(shownCaptions_.begin(), shownCaptions_.end(), caption) == shownCaptions_.end();
}

// Defined here because the header only declares wxTimer, and destroying closeTimer_ needs the full
// type.
KestranyTestDriver::~KestranyTestDriver() = default;

void KestranyTestDriver::Drive(CrashDumper& dialog)
{
    // Zero, a negative number or text that is not a number leaves the dialog open.
    if (closeAfterMs_ > 0) {
        closeTimer_ = std::make_unique<wxTimer>();
        closeTimer_->Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.Close(); });
        closeTimer_->StartOnce(closeAfterMs_);
    }
    // Queued, so OnInit returns before the fields are touched; the driver must still exist when it
    // runs.
    dialog.CallAfter([this, &dialog] { Run(dialog); });
}

void KestranyTestDriver::Run(CrashDumper& dialog) const
{
    const wxSize client = dialog.GetClientSize();
    const auto* send = dynamic_cast<wxButton*>(dialog.FindWindow(CrashDumper::ID_SEND));
    Append(wxString::Format("dialog\t%s\t%s\t%dx%d", dialog.GetTitle(), send ? send->GetLabel() : wxString(),
                            client.GetWidth(), client.GetHeight()));

    // A field the script does not mention is set to empty text.
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CrashDumper::ID_NAME)))
        field->SetValue(name_);
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CrashDumper::ID_EMAIL)))
        field->SetValue(email_);
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CrashDumper::ID_DESCRIPTION)))
        field->SetValue(description_);

    for (const std::string& press : presses_) {
        // A press may have closed the dialog, which is destroyed later, so the remaining presses
        // are dropped.
        if (wxTheApp->IsScheduledForDestruction(&dialog))
            break;
        // Any word other than send presses the other button.
        const int id = press == "send" ? CrashDumper::ID_SEND : CrashDumper::ID_DONT_SEND;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }
}

} // namespace crashreport
