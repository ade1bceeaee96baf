/*
 * Shows a title, a message and two buttons labelled by the caller, sharing the background and text
 * helpers with the message box. The texts are kept from construction and written to the widgets
 * each time the screen is built.
 */
#include "engine/menus/S503_ChoiceBox.h"

#include <utility>

#include "engine/menus/S500_MessageBox.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"

namespace GFX {

S503_ChoiceBox::S503_ChoiceBox(std::string title, std::string message, std::string firstChoice,
                               std::string secondChoice, bool blurBackground)
    : TModalSimpleMenuState(kScreenName), m_title(std::move(title)), m_message(std::move(message)),
      m_firstChoice(std::move(firstChoice)), m_secondChoice(std::move(secondChoice)), m_blurBackground(blurBackground)
{
}

S503_ChoiceBox::~S503_ChoiceBox() = default;

void S503_ChoiceBox::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    PrepareBoxBackground(*this, m_blurBackground);
    ShowBoxTexts(*this, m_title, m_message);
    // Only the label changes; the tag stays the command, so listeners receive "mr_choice1" or
    // "mr_choice2" whatever text the button shows.
    if (TTextAndIconButtonBlitter* button = GetTextAndIconButtonBlitter("mr_choice1"))
        button->SetText(m_firstChoice);
    if (TTextAndIconButtonBlitter* button = GetTextAndIconButtonBlitter("mr_choice2"))
        button->SetText(m_secondChoice);
}

void S503_ChoiceBox::OnLeave(bool& keepScreen)
{
    keepScreen = false;
}

} // namespace GFX
