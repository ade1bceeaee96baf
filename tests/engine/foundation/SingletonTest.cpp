/*
 * Checks the singleton base, which points at the newest instance and reports a clash in a message
 * box, and the message box function itself. A box is written to the log sink and then goes to a
 * presenter, or gets its default button when there is none or when a system dialog would be needed
 * in a headless run. The presenters, environment values and screens are scoped objects, so what is
 * in force depends on which of them are alive when the box is shown.
 */
#include "engine/foundation/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {
// The class passes itself as the template argument, so it gets an instance pointer of its own,
// apart from other singletons.
class Service : public Singleton<Service>
{
};
} // namespace

TEST(Singleton, NewestInstanceWinsAfterReportingTheClash)
{
    // The recorder has to exist before the second instance is made, because the constructor shows
    // the box.
    const testsupport::TRecordedMessageBoxes boxes;
    auto first = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), first.get());
    EXPECT_TRUE(boxes.Shown().empty());

    auto second = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), second.get());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Singleton already created in Singleton::GetSingleton");
    EXPECT_EQ(boxes.Shown()[0].caption, "Fatal Error");

    // Destroying either clears the pointer.
    first.reset();
    EXPECT_EQ(Service::GetSingleton(), nullptr);
    second.reset();
    EXPECT_EQ(Service::GetSingleton(), nullptr);
}

TEST(MessageBox, HeadlessBoxesAnswerWithTheDefaultButtonAtOnce)
{
    struct Case
    {
        unsigned type;
        int expected;
    };
    // The default is Ok for both sets with an Ok button and Yes for YesNo. The icon bits combined
    // with the buttons must not change the answer.
    const Case cases[] = {{GFX::MessageBoxButtons::Ok, GFX::MessageBoxResultOk},
                          {GFX::MessageBoxButtons::OkCancel | GFX::MessageBoxIcon::Error, GFX::MessageBoxResultOk},
                          {GFX::MessageBoxButtons::YesNo | GFX::MessageBoxIcon::Question, GFX::MessageBoxResultYes}};
    bool presenterCalled = false;
    const testsupport::ScopedSystemDialog presenter([&](const std::string&, const std::string&, unsigned) {
        presenterCalled = true;
        // No case expects Cancel, so an answer taken from the presenter would also show up as a
        // wrong result.
        return int(GFX::MessageBoxResultCancel);
    });
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessageBox("text", "caption", c.type), c.expected);
    // The test environment is headless, so the dialog is never asked.
    EXPECT_FALSE(presenterCalled);
}

TEST(MessageBox, TheGameScreenStepsAsideForTheDialogAndComesBackAfterIt)
{
    // A full-screen game window holds the keyboard and the pointer: a dialog shown under it could be
    // neither seen nor answered.
    class RecordingScreen final : public testsupport::ScopedRegistration<GFX::ISystemDialogScreen>
    {
    public:
        // The screen is never registered by hand; its base does that for as long as the object
        // lives. It writes into the caller's list, which must therefore be declared before it.
        explicit RecordingScreen(std::vector<std::string>& calls) : m_calls(calls) {}
        void BeforeSystemDialog() override { m_calls.push_back("before"); }
        void AfterSystemDialog() override { m_calls.push_back("after"); }

    private:
        std::vector<std::string>& m_calls;
    };
    // Both variables are set so that the run does not count as headless; otherwise the dialog
    // would be skipped, as in the test before.
    const testsupport::ScopedEnvironment shown("MARROWDALE_HEADLESS", "0");
    const testsupport::ScopedEnvironment display("DISPLAY", ":99");
    std::vector<std::string> calls;
    const RecordingScreen screen(calls);
    const testsupport::ScopedSystemDialog presenter([&](const std::string&, const std::string&, unsigned) {
        calls.push_back("dialog");
        // No is not the default of YesNo, so getting it back proves that the presenter's answer is
        // passed on.
        return int(GFX::MessageBoxResultNo);
    });
    EXPECT_EQ(ShowMessageBox("text", "caption", GFX::MessageBoxButtons::YesNo), GFX::MessageBoxResultNo);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "dialog", "after"}));
}

TEST(MessageBox, EveryBoxGoesIntoTheLogAndToThePresenterItIsGiven)
{
    std::vector<std::string> logged;
    // The sink keeps a reference to a local list, so it has to be taken out again before the test
    // returns.
    GFX::SetMessageBoxLogSink([&logged](const std::string& line) { logged.push_back(line); });
    {
        // The inner block limits the recorder's life, so the box shown after it finds no
        // presenter.
        const testsupport::TRecordedMessageBoxes boxes;
        // A presenter that is no system dialog is asked in a headless run too.
        EXPECT_EQ(
            ShowMessageBox("Save the level?", "Editor", GFX::MessageBoxButtons::YesNo | GFX::MessageBoxIcon::Question),
            GFX::MessageBoxResultYes);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Save the level?");
        EXPECT_EQ(boxes.Shown()[0].caption, "Editor");
        EXPECT_EQ(boxes.Shown()[0].type, GFX::MessageBoxButtons::YesNo | GFX::MessageBoxIcon::Question);
    }
    // Without a presenter the box is still logged, and answered with its default button.
    EXPECT_EQ(ShowMessageBox("Gone", "", GFX::MessageBoxButtons::OkCancel), GFX::MessageBoxResultOk);
    GFX::SetMessageBoxLogSink({});
    // A log line holds the caption in brackets and then the text. An empty caption leaves empty
    // brackets, and neither the buttons nor the answer are written.
    EXPECT_EQ(logged, (std::vector<std::string>{"MessageBox [Editor]: Save the level?", "MessageBox []: Gone"}));
}
