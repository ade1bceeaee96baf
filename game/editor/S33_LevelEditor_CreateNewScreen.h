#pragma once

#include <string>

#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// The level editor's question for the size of a new board: two edit fields, "widthedit" and
// "heightedit", filled with the last size made. Every button ends it with its own tag; "mr_ok"
// asks for the board.
class S33_LevelEditor_CreateNewScreen : public GFX::TModalSimpleMenuState
{
public:
    S33_LevelEditor_CreateNewScreen();

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void BuildScreen() override;
    bool FadesOutOnExit() const override;

    // The two texts as typed; empty while the screen is not built.
    std::string GetWidthText();
    std::string GetHeightText();
};

} // namespace NoNo
