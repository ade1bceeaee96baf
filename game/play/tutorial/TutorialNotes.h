#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/play/tutorial/TutorialScreenElements.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TLevelPlay;
struct TTutorialOp;

// What the notes need of the tutorial screen they lie on.
class ITutorialNoteScreen
{
public:
    virtual ~ITutorialNoteScreen() = default;
    // The screen; null while the tutorial has none.
    virtual GFX::TCompositeBlitter* NoteStage() const = 0;
    virtual void PlayNoteSound(const std::string& name) = 0;
    // The note's buttons reach the screen's handlers.
    virtual void ConnectNote(GFX::TCompositeBlitter& note) = 0;
};

// The note that explains a mistake, next to the field the mistake was made on; a closed note fades
// before it leaves the screen.
class TTutorialNotes
{
public:
    static constexpr const char* kHintScreen = TTutorialNoteElements::kScreen;
    static constexpr const char* kHintAboveScreen = TTutorialNoteElements::kAboveScreen;
    // The note's size in design units.
    static constexpr int32_t kHintWidth = 540;
    static constexpr int32_t kHintHeight = 372;
    static constexpr int32_t kHintFadeMs = 300;

    TTutorialNotes(ITutorialNoteScreen& screen, TLevelPlay& play) : m_screen(screen), m_play(play) {}

    // The open note, null without one.
    GFX::TBlitter* GetOpen() const { return m_mistakeHint; }
    // The open explanation, empty without one.
    const std::string& GetText() const { return m_mistakeText; }
    // Whether the open note covers the screen point.
    bool IsUnder(int32_t x, int32_t y) const;
    // The note with the operation's text next to its field; one that is open makes room for it at once.
    void Show(const TTutorialOp& op);
    void Close();
    // The notes whose fade is over leave the screen.
    void DropClosed();
    // The screen is built anew: no note lies on it.
    void Forget();

private:
    ITutorialNoteScreen& m_screen;
    TLevelPlay& m_play;
    GFX::TBlitter* m_mistakeHint = nullptr;
    TTutorialNoteElements m_note;
    // Notes fading out, with the time they are gone.
    std::vector<std::pair<GFX::TBlitter*, int64_t>> m_closingHints;
    std::string m_mistakeText;
};

} // namespace NoNo
