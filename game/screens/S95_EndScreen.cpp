/*
 * Closes the quest in two steps on one screen. Building starts the victory music, resets the
 * current profile to the first level of the next cycle and shows the first text. The button's tag
 * holds the progress: the first press swaps in the second text and retags the button, the second
 * leaves for the credits. Each build advances the cycle, so the screen must be built once per
 * finished quest.
 */
#include "game/screens/S95_EndScreen.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/PagesResources.h"
#include "game/screens/S200_Credits.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S95_EndScreen::S95_EndScreen() : TSimpleMenuState("s95_endscreen") {}

std::string S95_EndScreen::FirstText()
{
    return GFX::TranslateText(
        "Geschafft! Nach vielen Abenteuern ist es Dir gelungen, den legend\xE4ren Diamanten zu finden. "
        "Schwere R\xE4tsel und gemeine Fallen konnten Dich nicht aufhalten.");
}

std::string S95_EndScreen::SecondText()
{
    // The literal is split after \xE4 because a hex escape takes in every hex digit that follows,
    // and the "c" of the next letters is one.
    return GFX::TranslateText(
        "Aber es warten noch weitere Abenteuer auf Dich. Beim n\xE4"
        "chsten Mal kommen dieselben R\xE4tsel mit "
        "weniger Zeit und weniger Edelsteinkleber. Und der Schnellspielmodus im Hauptmen\xFC will auch noch "
        "erobert werden!");
}

void S95_EndScreen::BuildScreen()
{
    EnsurePagesResources();
    TSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    if (GFX::TGameBase* host = GetScreenHost())
        if (TSoundPlayer* sound = host->GetSoundPlayer()) {
            sound->SlideChannel(sound->GetMusicChannel(), 0, -1, 300);
            if (sound->LoadMusic("wingame.mo3", 4, false))
                sound->PlayMusic();
        }
    // The next round begins at the first level; the profiles reach the file at their next save.
    if (TProfileState* profile = GetCurrentProfileState()) {
        profile->currentLevel = 0;
        profile->levelsSolved = 0;
        // A cycle other than 0 also keeps DecideNextMenuState from showing the one-time help pages
        // again.
        profile->cycle += 1;
    }
    m_elements = TEndScreenElements::From(*GetScreen());
    m_elements.text->SetText(FirstText());
}

void S95_EndScreen::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    // Without a screen BuildScreen returned before filling m_elements, so its pointers must not be
    // used.
    if (GetScreen() == nullptr)
        return;
    if (tag == "close") {
        ChangeState(std::make_shared<S200_Credits>());
        GetScreen()->MarkObsolete();
        return;
    }
    m_elements.text->SetText(SecondText());
    m_elements.proceed->SetTag("close");
}

} // namespace NoNo
