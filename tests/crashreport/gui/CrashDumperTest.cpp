/*
 * Drives the crash report dialog as a player would, without a person at the screen. The fixture
 * writes the game's files, redirects the temporary directory and records message boxes; a test
 * then fills the fields, presses a button and looks at four things: the recorded messages, whether
 * the dialog is scheduled for destruction, what the loopback server received, and whether the
 * temporary folder is empty. The layout tests instead show the dialog and measure its controls.
 * Destroyed dialogs are deleted only in idle processing, so tests that make several run that step
 * by hand between them.
 */
#include "crashreport/CrashDumper.h"
#include "crashreport/CrashReportLanguage.h"

#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/TestFolder.h"
#include "tests/crashreport/support/ZipContents.h"

#include <chrono>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace crashreport;

namespace {
using namespace std::chrono_literals;
using Messages = std::vector<std::pair<std::string, std::string>>; // caption, text

// Message boxes are compared word for word with these texts, caption first.
const char* const ReadyCaption = "Ready to send...";
const char* const ReadyText = "Please click ok to start submitting your bug report. Sending the report might take up "
                              "to 2 minutes, depending on your internet connection!";
const char* const FailedCaption = "Crash report failed";
const char* const FailedText =
    "The crash report could not be sent. Please check your internet connection and try again.";

// The folder of the built program, from which the catalogue folders for the translations are
// derived.
std::string ProgramFolder()
{
    return std::filesystem::path(KESTRANY_PROGRAM).parent_path().string();
}

// A dialog as start-up makes it, with its message boxes recorded instead of shown, the game's files, and a private
// TMPDIR to watch for left-overs.
class CrashDumperTest : public testing::Test
{
protected:
    // temporary_ takes its path from tmp_, so tmp_ has to be declared before it: members are
    // initialized in the order of their declaration, not of this list.
    CrashDumperTest() : temporary_(tmp_.Path())
    {
        values_.applicationId = "marrowdale";
        values_.applicationVersion = "1.402";
        values_.crashDumpPath = game_.Write("crashdump.dmp", "dump").string();
        values_.crashReportPath = game_.Write("crashreport.txt", "a\nb\nc\n").string();
        values_.mainLogPath = game_.Write("log.txt", "log").string();
        values_.readableApplicationName = "Puzzle Game";
        values_.languageName = "english";
    }

    ~CrashDumperTest() override
    {
        // A dialog that closed itself is already waiting for deletion and must not be destroyed
        // again. This reads through dialog_, so a test that lets idle processing delete the dialog
        // has to clear or replace the pointer.
        if (dialog_ && !wxTheApp->IsScheduledForDestruction(dialog_))
            dialog_->Destroy();
        // Destroy only schedules a top-level window. This deletes it now, while the fixture's
        // members that its message presenter uses still exist.
        wxTheApp->ProcessIdle();
    }

    // Makes the dialog from the current values_, so a test changes those first. The one time-out
    // serves for connecting and for the whole transfer. An earlier dialog is not destroyed here;
    // the caller must have done that.
    CrashDumper& MakeDialog(const std::string& endpoint = "http://127.0.0.1:1/cgi-bin/crashreport.pl",
                            long timeoutSeconds = 10)
    {
        CrashReportSettings settings;
        settings.endpoint = endpoint;
        settings.connectTimeoutSeconds = timeoutSeconds;
        settings.totalTimeoutSeconds = timeoutSeconds;
        dialog_ = new CrashDumper(values_, settings);
        dialog_->SetMessagePresenter([this](const wxString& text, const wxString& caption) {
            messages_.emplace_back(caption.utf8_string(), text.utf8_string());
            // Stands for a click on OK, without which a send would not go on past the "Ready to
            // send..." box.
            return true;
        });
        return *dialog_;
    }

    void Type(int id, const std::string& text) const
    {
        // The cast to a reference throws if the control is not a text field, so a changed control
        // type fails the test instead of being ignored.
        dynamic_cast<wxTextCtrl&>(*dialog_->FindWindow(id)).SetValue(wxString::FromUTF8(text));
    }

    // Handles the click directly instead of queueing it: when this returns, the button's handler
    // has run, including the transfer and its message boxes, and the results can be checked at
    // once.
    void Press(int id) const
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog_->FindWindow(id));
        dialog_->GetEventHandler()->ProcessEvent(click);
    }

    bool NothingLeftInTheTemporaryFolder() const { return std::filesystem::is_empty(tmp_.Path()); }

    // The order matters: temporary_ is destroyed before tmp_, so the redirection ends while the
    // folder it points to still exists.
    TestFolder game_;
    TestFolder tmp_;
    ScopedTemporaryFolder temporary_;
    CrashReportValues values_;
    CrashDumper* dialog_ = nullptr;
    Messages messages_;
};

TEST_F(CrashDumperTest, FitsItsClientAreaInBothLanguages)
{
    struct Case
    {
        int systemLanguage;
        const char* introductionStart;
        const char* sendLabel;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH_US, "Puzzle Game has encountered a problem", "Send Crash Report"},
        {wxLANGUAGE_GERMAN_SWISS, "Puzzle Game ist auf ein Problem", "Fehlerbericht senden"},
    };
    for (const Case& c : cases) {
        const CrashReportLanguage language = ChooseCrashReportLanguage(c.systemLanguage);
        SCOPED_TRACE(language.languageName);
        // Installed before the dialog is made, so that its labels are created in the chosen
        // language, and kept in a variable so that it lasts for this round of the loop.
        const auto locale = InstallCrashReportTranslations(language, CrashReportCatalogFolders(ProgramFolder()));
        values_.languageName = language.languageName;
        CrashDumper& dialog = MakeDialog();
        dialog.Show();
        dialog.SetClientArea(language.clientWidth, language.clientHeight);
        // Lets the toolkit handle the pending size and layout events; before that the measured
        // sizes may not be the final ones.
        wxYield();

        EXPECT_EQ(dialog.GetTitle(), "Puzzle Game");
        EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
        EXPECT_FALSE(dialog.HasFlag(wxMINIMIZE_BOX));
        EXPECT_TRUE(dialog.HasFlag(wxCLOSE_BOX));
        // The sizes were chosen for the texts; with the fonts and theme this system ships they must fit exactly.
        EXPECT_EQ(dialog.GetClientSize(), wxSize(language.clientWidth, language.clientHeight));

        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        int labels = 0;
        for (wxWindow* child : dialog.GetChildren()) {
            SCOPED_TRACE(child->GetLabel().utf8_string());
            EXPECT_TRUE(client.Contains(child->GetRect())) << "cut off at the dialog's edge";
            if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child)) {
                // The best size is what the control needs for its text in the current font, so
                // anything smaller would cut the text.
                EXPECT_GE(child->GetSize().GetWidth(), child->GetBestSize().GetWidth()) << "text cut off";
                EXPECT_GE(child->GetSize().GetHeight(), child->GetBestSize().GetHeight()) << "text cut off";
                EXPECT_EQ(child->GetFont().GetFaceName(), "Arial");
                EXPECT_EQ(child->GetFont().GetPointSize(), 8);
            }
            if (dynamic_cast<wxStaticText*>(child)) {
                ++labels;
                EXPECT_EQ(child->GetId(), wxID_STATIC);
                // APPNAME is the placeholder in the texts; finding it would mean that the name was
                // not filled in.
                EXPECT_EQ(child->GetLabel().Find("APPNAME"), wxNOT_FOUND);
            }
        }
        EXPECT_EQ(labels, 4);
        // Child windows are listed in the order of their creation, so this relies on the
        // introduction being created first.
        const auto* introduction = dynamic_cast<wxStaticText*>(dialog.GetChildren().front());
        ASSERT_NE(introduction, nullptr);
        EXPECT_TRUE(introduction->GetLabel().StartsWith(wxString::FromUTF8(c.introductionStart)))
            << introduction->GetLabel().utf8_string();
        EXPECT_EQ(dialog.FindWindow(CrashDumper::ID_SEND)->GetLabel(), wxString::FromUTF8(c.sendLabel));
        for (int id : {CrashDumper::ID_NAME, CrashDumper::ID_EMAIL, CrashDumper::ID_DESCRIPTION})
            EXPECT_NE(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id)), nullptr) << id;
        EXPECT_TRUE(dialog.FindWindow(CrashDumper::ID_DESCRIPTION)->HasFlag(wxTE_MULTILINE));
        EXPECT_EQ(dialog.FindWindow(CrashDumper::ID_DESCRIPTION)->GetSize(), wxSize(300, 90));
        EXPECT_NE(dialog.FindWindow(CrashDumper::ID_LINE), nullptr);

        // Gets rid of this language's dialog before the next one is made. The pointer is cleared
        // because the fixture's destructor would otherwise use a deleted window.
        dialog.Destroy();
        wxTheApp->ProcessIdle();
        dialog_ = nullptr;
    }
}

TEST_F(CrashDumperTest, TheNameReplacesAppnameAndWrapsWithTheText)
{
    // An empty name, one with an ampersand, which wxWidgets labels treat as a mnemonic mark, and
    // one too long for a single line.
    for (const char* name : {"", "Fish & Chips", "The Lost Temples of Marrowdale, Collector's Edition"}) {
        SCOPED_TRACE(name);
        values_.readableApplicationName = name;
        CrashDumper& dialog = MakeDialog();
        dialog.Show();
        dialog.SetClientArea(350, 430);
        const auto* introduction = dynamic_cast<wxStaticText*>(dialog.GetChildren().front());
        ASSERT_NE(introduction, nullptr);
        // GetLabelText removes mnemonic marks, so "Fish & Chips" comes back whole only if its
        // ampersand was escaped in the label. Wrapping puts line breaks where spaces were; turning
        // them back lets the start be compared wherever the line breaks.
        wxString text = introduction->GetLabelText();
        text.Replace("\n", " ");
        EXPECT_TRUE(text.StartsWith(wxString(name) + " has encountered")) << text.utf8_string();
        EXPECT_EQ(dialog.GetTitle(), name);
        // A long name wraps like any other words instead of widening the dialog.
        EXPECT_EQ(dialog.GetClientSize().GetWidth(), 350);
        dialog.Destroy();
        wxTheApp->ProcessIdle();
        dialog_ = nullptr;
    }
}

TEST_F(CrashDumperTest, ANameAndAnAddressAreRequired)
{
    struct Case
    {
        const char* name;
        const char* email;
        const char* text;
    };
    // With both fields empty a single combined message appears, not one for each field.
    const Case cases[] = {
        {"", "", "Please enter a valid name and Email address."},
        {"Ann", "", "Please enter your e-mail address."},
        {"", "ann.example", "Please enter your name."},
    };
    const LoopbackHttpServer server;
    // One dialog serves all three cases, which also shows that a refused press leaves it usable.
    MakeDialog(server.GetEndpoint());
    for (const Case& c : cases) {
        messages_.clear();
        Type(CrashDumper::ID_NAME, c.name);
        Type(CrashDumper::ID_EMAIL, c.email);
        Press(CrashDumper::ID_SEND);
        EXPECT_EQ(messages_, (Messages{{"Submission aborted.", c.text}}));
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(dialog_));
    }
    EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    // Together with the empty temporary folder this shows that the fields are checked before
    // anything is packed or sent.
    EXPECT_EQ(server.GetConnectionCount(), 0);
}

TEST_F(CrashDumperTest, ASuccessfulSendThanksThePlayerAndCloses)
{
    const LoopbackHttpServer server;
    MakeDialog(server.GetEndpoint());
    Type(CrashDumper::ID_NAME, "Ann");
    Type(CrashDumper::ID_EMAIL, "ann.example");
    Press(CrashDumper::ID_SEND);

    // The whole list is compared, so an additional box or another order fails as well.
    EXPECT_EQ(messages_,
              (Messages{{ReadyCaption, ReadyText},
                        {"Thank You!", "The crash report has been sucessfully sent. Thanks for your help!"}}));
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog_));
    EXPECT_TRUE(NothingLeftInTheTemporaryFolder());

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Keyed by field name, because the order of the parts does not matter here.
    std::map<std::string, std::string> fields;
    for (const auto& part : requests[0].parts)
        fields[part.name] = part.body;
    EXPECT_EQ(fields["desc"], "");
    EXPECT_EQ(fields["submitter"], "Ann");
    EXPECT_EQ(fields["email"], "\"Ann\" <ann.example>");
    // The report file ends in a newline, "a\nb\nc\n", which is not part of the field that is sent.
    EXPECT_EQ(fields["crashlog"], "a\nb\nc");
    EXPECT_EQ(fields["lang"], "english");
    EXPECT_EQ(fields["readableappname"], "Puzzle Game");
    const auto entries = ReadZipEntries(fields["dump"]);
    ASSERT_EQ(entries.size(), 4u);
    // No description was typed: the desc field stays empty, but the archive's description file
    // holds a sentence naming the sender instead.
    EXPECT_EQ(entries[2],
              (std::pair<std::string, std::string>{"UserDescription.txt", "crash report submitted by Ann"}));
}

TEST_F(CrashDumperTest, AFailedSendKeepsTheDialogForAnotherTry)
{
    struct Case
    {
        const char* label;
        int status;
        LoopbackHttpServer::Behaviour behaviour;
    };
    const Case cases[] = {
        {"server error", 500, LoopbackHttpServer::Behaviour::Answer},
        {"redirect", 302, LoopbackHttpServer::Behaviour::Answer},
        {"never answers", 200, LoopbackHttpServer::Behaviour::NeverAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoopbackHttpServer server(c.status, "no", c.behaviour);
        // One second for each time-out, so the server that never answers costs about a second per
        // attempt.
        MakeDialog(server.GetEndpoint(), 1);
        messages_.clear();
        Type(CrashDumper::ID_NAME, "Ann");
        Type(CrashDumper::ID_EMAIL, "ann.example");
        // The second press works on the same dialog with the same fields, so a failed attempt must
        // leave nothing behind that blocks the next.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            Press(CrashDumper::ID_SEND);
            EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(dialog_));
            EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
            // The server works on its own and may record a request slightly later than the dialog
            // gives up, hence the wait. The first attempt needs one request in total, the second
            // two.
            EXPECT_TRUE(server.WaitForRequests(static_cast<std::size_t>(attempt), 5s));
        }
        EXPECT_EQ(messages_, (Messages{{ReadyCaption, ReadyText},
                                       {FailedCaption, FailedText},
                                       {ReadyCaption, ReadyText},
                                       {FailedCaption, FailedText}}));
        dialog_->Destroy();
        wxTheApp->ProcessIdle();
        dialog_ = nullptr;
    }
}

TEST_F(CrashDumperTest, AReportThatCannotBePackedIsReportedAsFailed)
{
    const LoopbackHttpServer server;
    MakeDialog(server.GetEndpoint());
    // Removed only after the dialog was made, so the log goes missing between start-up and
    // sending.
    std::filesystem::remove(values_.mainLogPath);
    Type(CrashDumper::ID_NAME, "Ann");
    Type(CrashDumper::ID_EMAIL, "ann.example");
    Press(CrashDumper::ID_SEND);
    // No ready box comes first: packing happens before the player is asked to confirm, and its
    // failure ends the attempt.
    EXPECT_EQ(messages_, (Messages{{FailedCaption, FailedText}}));
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(dialog_));
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
}

TEST_F(CrashDumperTest, DontSendAndTheCloseBoxEndWithoutWritingOrSending)
{
    const LoopbackHttpServer server;
    MakeDialog(server.GetEndpoint());
    Type(CrashDumper::ID_NAME, "Ann");
    Type(CrashDumper::ID_EMAIL, "ann.example");
    Press(CrashDumper::ID_DONT_SEND);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog_));
    // Deletes the first dialog while dialog_ still names it; MakeDialog then replaces the pointer
    // before it is used again.
    wxTheApp->ProcessIdle();

    MakeDialog(server.GetEndpoint());
    // The second way out: closing the window as the close box does, with the fields left empty. No
    // question or complaint may appear.
    dialog_->Close();
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog_));

    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(NothingLeftInTheTemporaryFolder());
    EXPECT_EQ(server.GetConnectionCount(), 0);
}
} // namespace
