#pragma once

#include <string>

#include "engine/foundation/MessageBox.h"

namespace NoNo {

// The engine's message boxes as the toolkit's own dialogs, with the buttons and icon the engine asks for.
class TWxMessageBoxPresenter final : public GFX::TSystemDialogPresenter
{
protected:
    int ShowDialog(const std::string& text, const std::string& caption, unsigned type) override;
};

} // namespace NoNo
