#pragma once

#include <cstdint>
#include <string>

#include "engine/menus/ModalSimpleMenuState.h"

namespace GFX {

// Helpers of the message and choice boxes: both hide their blurred backdrop when asked to or when
// the machine is too slow for it, and show their title and message.
void PrepareBoxBackground(TMenuStateBase& box, bool blurBackground);
void ShowBoxTexts(TMenuStateBase& box, const std::string& title, const std::string& message);

// The game's message box. Its buttons carry "mr_" commands in the screen script, so a click ends
// the box with that command.
class S500_MessageBox : public TModalSimpleMenuState
{
public:
    // Box types; each has its own screen.
    static constexpr int32_t kYesNo = 0;
    static constexpr int32_t kOkCancel = 1;
    static constexpr int32_t kOk = 2;

    // The OK box on the larger tablet, for notices that name files and folders.
    static constexpr const char* kLargeOkScreen = "504_messsageboxoklarge";

    S500_MessageBox(std::string title, std::string message, int32_t type, bool blurBackground);
    // A box on one of the box screens (a title, a message and "mr_" buttons).
    S500_MessageBox(std::string title, std::string message, const std::string& screenName, bool blurBackground);
    ~S500_MessageBox() override;

    // The screen of a box type; empty for a type that has none.
    static std::string GetScreenName(int32_t type);
    using TMenuStateBase::GetScreenName;

    void BuildScreen() override;
    // A box never stays on display under another box.
    void OnLeave(bool& keepScreen) override;

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetMessage() const { return m_message; }
    bool GetBlurBackground() const { return m_blurBackground; }

private:
    std::string m_title;
    std::string m_message;
    bool m_blurBackground;
};

} // namespace GFX
