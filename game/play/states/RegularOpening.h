#pragma once

#include <memory>

namespace NoNo {

class IRegularOpeningScreen;
class TProfessorPresenter;

// The level's opening on the game screen: the board comes in (and uncovers again what a resumed game had
// found) on the host's frames, and the level starts once it has: the clock runs, the professor greets,
// the reminders come. A box that comes over the board meanwhile holds the opening until the player is back.
class TRegularOpening
{
public:
    TRegularOpening(IRegularOpeningScreen& screen, TProfessorPresenter& professor)
        : m_screen(screen), m_professor(professor)
    {
    }

    // The level starts once what the board plays now has played.
    void PlayOn();
    // Back from a box over the level: the opening it came over plays on.
    void Resume()
    {
        if (m_opening == TOpening::Held)
            PlayOn();
    }
    // The screen is left, for a box over it (keepScreen) or for good.
    void Leave(bool keepScreen)
    {
        if (m_opening == TOpening::Playing)
            m_opening = keepScreen ? TOpening::Held : TOpening::None;
    }

private:
    void Played();

    IRegularOpeningScreen& m_screen;
    TProfessorPresenter& m_professor;
    // Playing on the board, or held by a box that came over it meanwhile.
    enum class TOpening
    {
        None,
        Playing,
        Held,
    };
    TOpening m_opening = TOpening::None;
    // What the board plays asks for this before it touches the screen.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace NoNo
