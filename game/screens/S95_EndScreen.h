#pragma once

#include <string>

#include "engine/menus/SimpleMenuState.h"
#include "game/screens/FrontEndElements.h"

namespace NoNo {

// Congratulations after the finale: the victory tune, the player's next and harder round of the
// quest begins, and two pages of closing words; the second press of the button opens the credits.
class S95_EndScreen : public GFX::TSimpleMenuState
{
public:
    S95_EndScreen();

    void BuildScreen() override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;

    // The two closing texts, translated.
    static std::string FirstText();
    static std::string SecondText();

private:
    TEndScreenElements m_elements;
};

} // namespace NoNo
