// The parts the tutorial lays over its screen: its own menu and the notes that explain a mistake.

#include <algorithm>
#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/BoardField.h"
#include "game/model/GameRun.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tutorial/S13_Tutorial.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "game/screens/InGameMenuWidgets.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// The last sample of the effect slider of the tutorial menu, program-wide.
GFX::TMyTime& LastVolumePreview()
{
    return CurrentGameRun().volumePreviews.tutorialMenu;
}

} // namespace

void S13_Tutorial_2_Interactive::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    TInGameMenuWidgets::ApplySlider(tag, value, LastVolumePreview());
}

bool S13_Tutorial_2_Interactive::OpenTutorialMenu()
{
    // Not while a page is being put up: it would lock and unlock the board under the menu.
    if (m_machine->IsStepRunning() || m_finishing)
        return false;
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kMenuScreen) == nullptr)
        return false;
    m_savedInputLock = GetPlay().IsGameOver();
    GetPlay().SetGameOver(true);
    m_machine->OpenMenu();
    GFX::TCompositeBlitter* menu = screens->CreateScreen(kMenuScreen, *screen, 1);
    if (menu == nullptr) {
        GetPlay().SetGameOver(m_savedInputLock);
        m_machine->ResumeFromMenu();
        return false;
    }
    const TTutorialMenuElements elements = TTutorialMenuElements::From(*menu, kMenuScreen);
    menu->SetTag(kMenuTag);
    menu->FadeInDelayed(kMenuFadeMs, 0);
    m_menu = menu;
    m_menuOpen = true;
    ConnectWidgetsUnder(*menu);
    ShowMenuButtonOpen(true);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        elements.sfx->SetValue(TInGameMenuWidgets::SliderValue(sound->GetSfxVolume()), false);
        elements.music->SetValue(TInGameMenuWidgets::SliderValue(sound->GetMusicVolume()), false);
    }
    return true;
}

void S13_Tutorial_2_Interactive::ResumeFromMenu()
{
    // The tutorial stands still until its menu has faded away.
    if (GFX::TCompositeBlitter* menu = std::exchange(m_menu, nullptr)) {
        menu->Hide(kMenuFadeMs);
        m_showing.After(kMenuFadeMs, [this, menu] {
            menu->MarkObsolete();
            CloseMenu();
        });
        return;
    }
    CloseMenu();
}

void S13_Tutorial_2_Interactive::CloseMenu()
{
    m_menuOpen = false;
    ShowMenuButtonOpen(false);
    m_machine->ResumeFromMenu();
    GetPlay().SetGameOver(m_savedInputLock);
}

void S13_Tutorial_2_Interactive::LeaveTutorial(bool restart)
{
    if (std::exchange(m_finishing, true))
        return;
    // Whatever way the player leaves, the right-button option is theirs again; a restarted tutorial
    // switches it off anew for itself.
    m_rightButton.Restore();
    std::shared_ptr<TAbstractState> next;
    if (!restart) {
        next = std::make_shared<S3_MainMenu>();
        m_nextScreen = "s3_mainmenu";
    } else if (m_machine->GetKind() == TTutorialKind::Full) {
        next = std::make_shared<S13_Tutorial>();
        m_nextScreen = "s13_tutorial";
    } else {
        next = std::make_shared<S14_RealTutorial>(0);
        m_nextScreen = "s14_realtutorial";
    }
    if (GetOwner() != nullptr)
        GetOwner()->ChangeState(next);
}

void S13_Tutorial_2_Interactive::ShowMenuButtonOpen(bool open)
{
    if (m_elements.menu == nullptr)
        return;
    GFX::TIconButtonBlitter& button = m_elements.menu->GetIconButton();
    if (open)
        button.ShowHoverState();
    else
        button.ShowNormalState();
}

void S13_Tutorial_2_Interactive::ConnectWidgetsUnder(GFX::TCompositeBlitter& composite)
{
    // Only the new part of the screen: a button connected twice would run its command twice.
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index) {
        GFX::TBlitter* child = composite.GetChild(index);
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(child))
            button->ConnectClicked(this, [this](const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) {
                OnCommand(event, tag);
            });
        else if (auto* slider = dynamic_cast<GFX::TSliderBlitter*>(child))
            slider->ConnectValueChanged(this,
                                        [this](const TMyAnsiString& tag, int value) { OnSliderChanged(tag, value); });
        if (auto* nested = dynamic_cast<GFX::TCompositeBlitter*>(child))
            ConnectWidgetsUnder(*nested);
    }
}

void S13_Tutorial_2_Interactive::DropClosedHints()
{
    const int64_t now = GFX::TMyTime::Now().ToMilliseconds();
    std::erase_if(m_closingHints, [now](const std::pair<GFX::TBlitter*, int64_t>& closing) {
        if (closing.second > now)
            return false;
        closing.first->MarkObsolete();
        return true;
    });
}

void S13_Tutorial_2_Interactive::ShowMistakeHint(const TTutorialOp& op)
{
    m_mistakeText = op.text;
    PlaySound("tutorial-error.ogg");
    GetPlay().StopDrag();
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kHintScreen) == nullptr)
        return;
    // A note that is open makes room for the new one at once.
    if (m_mistakeHint != nullptr) {
        std::exchange(m_mistakeHint, nullptr)->MarkObsolete();
        m_note = {};
        for (const auto& closing : m_closingHints)
            closing.first->MarkObsolete();
        m_closingHints.clear();
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
    // Below the field, its tail pointing up at it; where the note would leave the screen, above it.
    GFX::TMyRect field;
    const bool placed = op.field != nullptr && Sprite(*op.field).GetBlitter() != nullptr;
    if (placed)
        field = Sprite(*op.field).GetRect();
    const int32_t screenHeight = Scaled(768);
    // The tail reaches into the field, never up to its middle.
    const int32_t overlap = std::min(Scaled(20), field.height / 4);
    const bool above = placed && field.origin.y + field.height - overlap + Scaled(kHintHeight) > screenHeight &&
                       screens->FindIndexedElement(kHintAboveScreen) != nullptr;
    GFX::TCompositeBlitter* hint = screens->CreateScreen(above ? kHintAboveScreen : kHintScreen, *screen, 10);
    if (hint == nullptr)
        return;
    m_note = TTutorialNoteElements::From(*hint, above ? kHintAboveScreen : kHintScreen);
    m_note.hint->SetText(op.text);
    if (placed) {
        const int32_t left = std::clamp(field.origin.x + field.width / 2 - Scaled(193), 0,
                                        std::max(0, Scaled(1024) - Scaled(kHintWidth)));
        const int32_t top =
            above ? field.origin.y + overlap - Scaled(kHintHeight) : field.origin.y + field.height - overlap;
        hint->SetPosition({left, top});
    }
    hint->FadeInDelayed(kHintFadeMs, 0);
    m_mistakeHint = hint;
    ConnectWidgetsUnder(*hint);
}

void S13_Tutorial_2_Interactive::CloseMistakeHint()
{
    m_mistakeText.clear();
    if (m_mistakeHint == nullptr)
        return;
    GFX::TBlitter* hint = std::exchange(m_mistakeHint, nullptr);
    m_note = {};
    hint->SetTag("closinghint");
    // It fades, and the step timer drops it once the fade is over.
    hint->FadeOutDelayed(kHintFadeMs, 0);
    m_closingHints.emplace_back(hint, GFX::TMyTime::Now().ToMilliseconds() + kHintFadeMs);
}

} // namespace NoNo
