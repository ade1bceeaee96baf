#include "engine/foundation/Singleton.h"

#include <gtest/gtest.h>

#include "engine/foundation/MessageBox.h"

namespace
{
class Service : public Singleton<Service>
{
};
} // namespace

TEST(Singleton, NewestInstanceWinsAfterReportingTheClash)
{
    ClearShownMessageBoxes();
    auto first = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), first.get());
    EXPECT_TRUE(GetShownMessageBoxes().empty());

    auto second = std::make_unique<Service>();
    EXPECT_EQ(Service::GetSingleton(), second.get());
    ASSERT_EQ(GetShownMessageBoxes().size(), 1u);
    EXPECT_EQ(GetShownMessageBoxes()[0].text, "Singleton already created in Singleton::GetSingleton");
    EXPECT_EQ(GetShownMessageBoxes()[0].caption, "Fatal Error");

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
    const Case cases[] = {{MessageBoxButtons::Ok, MessageBoxResultOk},
                          {MessageBoxButtons::OkCancel | MessageBoxIcon::Error, MessageBoxResultOk},
                          {MessageBoxButtons::YesNo | MessageBoxIcon::Question, MessageBoxResultYes}};
    bool presenterCalled = false;
    SetMessageBoxPresenter([&](const std::string&, const std::string&, unsigned) {
        presenterCalled = true;
        return MessageBoxResultCancel;
    });
    for (const Case& c : cases)
        EXPECT_EQ(ShowMessageBox("text", "caption", c.type), c.expected);
    // The test environment is headless, so the dialog is never asked.
    EXPECT_FALSE(presenterCalled);
    SetMessageBoxPresenter(nullptr);
}
