/*
 * Checks what happens when a second instance of a singleton type is created, and how message boxes
 * answer without a display. The two belong together: the clash is reported through a message box,
 * which must return at once for the first test to go on.
 */
#include "engine/foundation/Singleton.h"

#include <gtest/gtest.h>

#include "engine/foundation/MessageBox.h"
#include "tests/support/ScopedHooks.h"

namespace
{
class Service : public Singleton<Service>
{
};
} // namespace

TEST(Singleton, NewestInstanceWinsAfterReportingTheClash)
{
    // The list of shown boxes outlives a test, so it is emptied first; otherwise the count of one
    // below could include older boxes.
    GFX::ClearShownMessageBoxes();
    auto first = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), first.get());
    EXPECT_TRUE(GFX::GetShownMessageBoxes().empty());

    auto second = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), second.get());
    ASSERT_EQ(GFX::GetShownMessageBoxes().size(), 1u);
    EXPECT_EQ(GFX::GetShownMessageBoxes()[0].text, "Singleton already created in Singleton::GetSingleton");
    EXPECT_EQ(GFX::GetShownMessageBoxes()[0].caption, "Fatal Error");

    // Destroying either clears the pointer.
    first.reset();
    // The pointer referred to the second instance, which is still alive, yet destroying the first
    // clears it.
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
    // The icon flags must not change the answer: OkCancel with an icon still gives Ok, and YesNo
    // gives Yes.
    const Case cases[] = {{GFX::MessageBoxButtons::Ok, GFX::MessageBoxResultOk},
                          {GFX::MessageBoxButtons::OkCancel | GFX::MessageBoxIcon::Error, GFX::MessageBoxResultOk},
                          {GFX::MessageBoxButtons::YesNo | GFX::MessageBoxIcon::Question, GFX::MessageBoxResultYes}};
    bool presenterCalled = false;
    const testsupport::ScopedMessageBoxPresenter presenter([&](const std::string&, const std::string&, unsigned) {
        presenterCalled = true;
        // No case expects Cancel, so a presenter asked by mistake would also spoil the returned
        // values.
        return int(GFX::MessageBoxResultCancel);
    });
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessageBox("text", "caption", c.type), c.expected);
    // The test environment is headless, so the dialog is never asked.
    EXPECT_FALSE(presenterCalled);
}
