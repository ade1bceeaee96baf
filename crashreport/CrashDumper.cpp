#include "crashreport/CrashDumper.h"

#include "crashreport/ArgumentText.h"
#include "crashreport/CrashReportSender.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace crashreport {

namespace {
wxFont LabelFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
}

constexpr int LabelWrapWidth = 300;
// The labels beside the fields are at least 100 pixels wide and may take the 30 pixels the row has to spare
// (350 less borders, label and field): Arial's wider stand-ins would otherwise break "Your e-mail address:" in two.
constexpr int RowLabelWidth = 100;
constexpr int RowLabelMaxWidth = 130;

wxStaticText* AddLabel(wxWindow* parent, const wxString& text, int wrapWidth = LabelWrapWidth)
{
    auto* label = new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0);
    label->SetFont(LabelFont());
    label->Wrap(wrapWidth);
    return label;
}

// The failure box says why where the player's connection is not the likely cause.
wxString FailureText(const wxString& failedText, CrashReportSender::Failure failure)
{
    if (failure == CrashReportSender::Failure::AnswerHeaderTooLong)
        return failedText + "\n\n" + _("The server's answer could not be read: its header is too long.");
    return failedText;
}

std::string FieldText(const wxTextCtrl* field)
{
    return field->GetValue().utf8_string();
}
} // namespace

CrashDumper::CrashDumper(const CrashReportValues& values, const CrashReportSettings& settings)
    : wxDialog(nullptr, wxID_ANY, DisplayText(values.readableApplicationName), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      values_(values), settings_(settings)
{
    CreateControls();
}

void CrashDumper::CreateControls()
{
    mainSizer_ = new wxBoxSizer(wxVERTICAL);

    // The name goes in before the text is wrapped, so that a long name wraps with it instead of running past the
    // dialog's edge. It is shown as it is: an ampersand in it is no mnemonic.
    wxString introductionText =
        _("APPNAME has encountered a problem and needed to close. We are sorry for the inconvenience.\n\n\nPlease "
          "help us fix it by sending the auto-generated crash report. All data is treated confidentially and used "
          "only to fix this technical problem.");
    introductionText.Replace("APPNAME", wxControl::EscapeMnemonics(DisplayText(values_.readableApplicationName)));
    wxStaticText* introduction = AddLabel(this, introductionText);
    mainSizer_->Add(introduction, 0, wxALL, 15);

    wxStaticText* nameLabel = AddLabel(this, _("Your Name:"), RowLabelMaxWidth);
    wxStaticText* emailLabel = AddLabel(this, _("Your e-mail address:"), RowLabelMaxWidth);
    // One width for both, so the two fields line up.
    const int labelWidth =
        std::clamp(std::max(nameLabel->GetBestSize().GetWidth(), emailLabel->GetBestSize().GetWidth()), RowLabelWidth,
                   RowLabelMaxWidth);
    nameLabel->SetMinSize(wxSize(labelWidth, -1));
    emailLabel->SetMinSize(wxSize(labelWidth, -1));

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer_->Add(nameRow, 0, wxLEFT | wxRIGHT, 5);
    nameRow->Add(nameLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 15);
    nameField_ = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(170, -1), 0);
    nameRow->Add(nameField_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    auto* emailRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer_->Add(emailRow, 0, wxLEFT | wxRIGHT, 5);
    emailRow->Add(emailLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 15);
    emailField_ = new wxTextCtrl(this, ID_EMAIL, wxEmptyString, wxDefaultPosition, wxSize(170, -1), 0);
    emailRow->Add(emailField_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // GTK gives a line of default size no length at all: it spans the dialog instead.
    auto* line = new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    mainSizer_->Add(line, 0, wxALL | wxEXPAND, 5);

    mainSizer_->Add(
        AddLabel(this, _("Please describe what you were doing right before the crash occurred (optional):")), 0,
        wxLEFT | wxRIGHT | wxBOTTOM, 15);
    descriptionField_ =
        new wxTextCtrl(this, ID_DESCRIPTION, wxEmptyString, wxDefaultPosition, wxSize(300, 90), wxTE_MULTILINE);
    mainSizer_->Add(descriptionField_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 15);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer_->Add(buttonRow, 0, wxALL | wxALIGN_RIGHT, 5);
    auto* sendButton = new wxButton(this, ID_SEND, _("Send Error Report"));
    sendButton->SetFont(LabelFont());
    buttonRow->Add(sendButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* dontSendButton = new wxButton(this, ID_DONT_SEND, _("Don't Send"));
    dontSendButton->SetFont(LabelFont());
    buttonRow->Add(dontSendButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    SetSizer(mainSizer_);
}

void CrashDumper::SetClientArea(int width, int height)
{
    const wxSize needed = mainSizer_->GetMinSize();
    SetClientSize(std::max(width, needed.GetWidth()), std::max(height, needed.GetHeight()));
    Layout();
}

void CrashDumper::ShowMessage(const wxString& text, const wxString& caption)
{
    if (presenter_ && presenter_(text, caption))
        return;
    wxMessageDialog box(this, text, caption, wxOK);
    box.ShowModal();
}

void CrashDumper::OnSend(wxCommandEvent&)
{
    // The dialog answers while a report is posted: a second press must not post another.
    if (sending_)
        return;
    const CrashReportUserInput input{FieldText(nameField_), FieldText(emailField_), FieldText(descriptionField_)};
    switch (CheckCrashReportUserInput(input)) {
    case UserInputProblem::NameAndEmailMissing:
        ShowMessage(_("Please enter a valid name and Email address."), _("Submission aborted."));
        return;
    case UserInputProblem::EmailMissing:
        ShowMessage(_("Please enter your e-mail address."), _("Submission aborted."));
        return;
    case UserInputProblem::NameMissing:
        ShowMessage(_("Please enter your name."), _("Submission aborted."));
        return;
    case UserInputProblem::None:
        break;
    }

    const wxString failedText =
        _("The crash report could not be sent. Please check your internet connection and try again.");
    CrashReportSender sender(values_, settings_);
    switch (sender.Prepare(input)) {
    case CrashReportSender::Preparation::FormRefused:
        std::cerr << "kestrany: " << sender.GetFailureReason() << "\n";
        return;
    case CrashReportSender::Preparation::Failed:
        std::cerr << "kestrany: " << sender.GetFailureReason() << "\n";
        ShowMessage(failedText, _("Crash report failed"));
        return;
    case CrashReportSender::Preparation::Ready:
        break;
    }

    ShowMessage(_("Please click ok to start submitting your bug report. Sending the report might take up to 2 "
                  "minutes, depending on your internet connection!"),
                _("Ready to send..."));
    // The transfer runs on its own thread while this one keeps the dialog alive: a slow server may take
    // minutes, and a window that does not answer gets killed, which would leave the report's files behind.
    bool sent = false;
    {
        wxBusyCursor busy;
        sending_ = true;
        abortRequested_ = false;
        sender.SetContinueCheck([this] { return !abortRequested_.load(); });
        std::atomic<bool> finished{false};
        std::thread transfer([&] {
            sent = sender.Post();
            finished = true;
            wxWakeUpIdle();
        });
        while (!finished) {
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->DispatchTimeout(50);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        transfer.join();
        sending_ = false;
    }
    sender.RemoveFiles();
    if (abortRequested_) {
        // The window was closed while the report was on its way.
        Destroy();
        return;
    }
    if (sent) {
        ShowMessage(_("The crash report has been sucessfully sent. Thanks for your help!"), _("Thank You!"));
        Close();
    } else {
        std::cerr << "kestrany: " << sender.GetFailureReason() << "\n";
        ShowMessage(FailureText(failedText, sender.GetFailure()), _("Crash report failed"));
    }
}

void CrashDumper::OnClose(wxCloseEvent&)
{
    CloseOrAbort();
}

void CrashDumper::OnClose(wxCommandEvent&)
{
    CloseOrAbort();
}

void CrashDumper::CloseOrAbort()
{
    // A report on its way is aborted first; the send then closes the dialog.
    if (sending_)
        abortRequested_ = true;
    else
        Destroy();
}

wxIMPLEMENT_CLASS(CrashDumper, wxDialog);

// The event table closes the file, so formatting stays off to its end.
// clang-format off
wxBEGIN_EVENT_TABLE(CrashDumper, wxDialog)
    EVT_CLOSE(CrashDumper::OnClose)
    EVT_BUTTON(CrashDumper::ID_SEND, CrashDumper::OnSend)
    EVT_BUTTON(CrashDumper::ID_DONT_SEND, CrashDumper::OnClose)
wxEND_EVENT_TABLE()

} // namespace crashreport
