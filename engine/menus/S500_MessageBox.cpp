/*
 * Fills a box screen with its title and message once the base class has built it. The constructors
 * only store the texts, because no widgets exist before BuildScreen. The background and text
 * helpers are free functions working on the menu state base, so the choice box uses them too.
 */
#include "engine/menus/S500_MessageBox.h"

#include <utility>

#include "engine/host/GameBase.h"
#include "engine/render/Blitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

void PrepareBoxBackground(TMenuStateBase& box, bool blurBackground)
{
    TGameBase* const host = GetMenuHost();
    // Without a host the machine does not count as slow, so the caller's wish alone decides.
    const bool slowMachine = host != nullptr && host->GetPerformanceLevel() == TPerformanceLevel::Slow;
    // The backdrop stays only when it is wanted and the machine can afford it; a slow machine
    // hides it even with blurBackground true.
    if (blurBackground && !slowMachine)
        return;
    if (TBlitter* blur = box.GetBlitter("backgroundblur"))
        blur->Hide(0);
}

void ShowBoxTexts(TMenuStateBase& box, const std::string& title, const std::string& message)
{
    if (TFontBlitter* text = box.GetFontBlitter("message"))
        text->SetText(message);
    if (TFontBlitter* text = box.GetFontBlitter("title"))
        text->SetText(title);
}

// GetScreenName(type) can run before the base is constructed because it is static and touches no
// member.
S500_MessageBox::S500_MessageBox(std::string title, std::string message, int32_t type, bool blurBackground)
    : TModalSimpleMenuState(GetScreenName(type)), m_title(std::move(title)), m_message(std::move(message)),
      m_blurBackground(blurBackground)
{
}

S500_MessageBox::S500_MessageBox(std::string title, std::string message, const std::string& screenName,
                                 bool blurBackground)
    : TModalSimpleMenuState(screenName), m_title(std::move(title)), m_message(std::move(message)),
      m_blurBackground(blurBackground)
{
}

S500_MessageBox::~S500_MessageBox() = default;

std::string S500_MessageBox::GetScreenName(int32_t type)
{
    // The stored screen names are spelt with three s.
    switch (type) {
    // These strings must match the script's names letter for letter, so correcting the spelling
    // here would break the lookup.
    case kYesNo:
        return "502_messsageboxyesno";
    case kOkCancel:
        return "500_messsageboxokcancel";
    case kOk:
        return "501_messsageboxok";
    default:
        return "";
    }
}

void S500_MessageBox::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    PrepareBoxBackground(*this, m_blurBackground);
    ShowBoxTexts(*this, m_title, m_message);
}

void S500_MessageBox::OnLeave(bool& keepScreen)
{
    keepScreen = false;
}

} // namespace GFX
