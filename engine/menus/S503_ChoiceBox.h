#pragma once

#include <string>

#include "engine/menus/ModalSimpleMenuState.h"

namespace GFX {

// A message box whose two buttons ("mr_choice1", "mr_choice2") show the choices given.
class S503_ChoiceBox : public TModalSimpleMenuState
{
public:
    static constexpr const char* kScreenName = "503_messsageboxchoice";

    S503_ChoiceBox(std::string title, std::string message, std::string firstChoice, std::string secondChoice,
                   bool blurBackground);
    ~S503_ChoiceBox() override;

    void BuildScreen() override;
    // A box never stays on display under another box.
    void OnLeave(bool& keepScreen) override;

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetFirstChoice() const { return m_firstChoice; }
    const std::string& GetSecondChoice() const { return m_secondChoice; }

private:
    std::string m_title;
    std::string m_message;
    std::string m_firstChoice;
    std::string m_secondChoice;
    bool m_blurBackground;
};

} // namespace GFX
