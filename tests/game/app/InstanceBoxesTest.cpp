// What the single-instance check asks and tells before the game's window opens.
#include "game/app/InstanceBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/TempFolder.h"

namespace {

// Takes the place of the real message box: it notes what would have been shown and returns the
// preset answer at once, so the test decides which button the player presses.
class AnsweringPresenter final : public GFX::IMessageBoxPresenter
{
public:
    int Present(const std::string& text, const std::string& caption, unsigned type) override
    {
        shown.push_back({text, caption, type});
        return answer;
    }

    int answer = GFX::MessageBoxResultOk;
    std::vector<testsupport::ShownMessageBox> shown;
};

class InstanceBoxesTest : public ::testing::Test
{
protected:
    InstanceBoxesTest() { GFX::TService<GFX::IMessageBoxPresenter>::Register(m_presenter); }
    // The destructor body runs before the members go, so the service is withdrawn while
    // m_presenter still exists.
    ~InstanceBoxesTest() override { GFX::TService<GFX::IMessageBoxPresenter>::Withdraw(m_presenter); }

    // The presenter is asked as when a player sits at the screen.
    testsupport::ScopedEnvironment m_headless{"MARROWDALE_HEADLESS", "0"};
    testsupport::ScopedEnvironment m_display{"DISPLAY", ":4242"};
    AnsweringPresenter m_presenter;
};

} // namespace

TEST_F(InstanceBoxesTest, ThePlayerDecidesWhetherToStartBesideACopyThatDoesNotAnswer)
{
    // One presenter answers both questions, first No and then Yes, and keeps both boxes in order;
    // hence the count of two below.
    m_presenter.answer = GFX::MessageBoxResultNo;
    EXPECT_FALSE(NoNo::AskToStartBesideSilentCopy());
    m_presenter.answer = GFX::MessageBoxResultYes;
    EXPECT_TRUE(NoNo::AskToStartBesideSilentCopy());
    ASSERT_EQ(m_presenter.shown.size(), 2u);
    // rfind from position 0 can match only at the start, so this checks how the text begins and
    // leaves its ending free.
    EXPECT_EQ(m_presenter.shown[0].text.rfind("Another copy of Marrowdale is running but does not answer.", 0), 0u)
        << m_presenter.shown[0].text;
    EXPECT_EQ(m_presenter.shown[0].caption, "Marrowdale");
    // The mask keeps the low four bits, so flags in higher bits of the type do not disturb the
    // comparison.
    EXPECT_EQ(m_presenter.shown[0].type & 0xF, GFX::MessageBoxButtons::YesNo);
}

TEST_F(InstanceBoxesTest, StartingWithoutALockSaysWhy)
{
    NoNo::TellStartingWithoutLock("the lock /run/x.lock cannot be opened: Is a directory");
    ASSERT_EQ(m_presenter.shown.size(), 1u);
    // The reason is passed without a full stop, while the box puts it after a colon and adds one.
    EXPECT_NE(m_presenter.shown[0].text.find("only once: the lock /run/x.lock cannot be opened: Is a directory."),
              std::string::npos)
        << m_presenter.shown[0].text;
    EXPECT_EQ(m_presenter.shown[0].type & 0xF, GFX::MessageBoxButtons::Ok);
}
