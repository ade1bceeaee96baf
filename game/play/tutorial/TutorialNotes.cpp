/*
 * Shows one explanation note at a time beside the field a mistake was made on, and retires it with
 * a fade. Show builds the note and remembers it; Close moves it to a list of fading notes with a
 * deadline, and DropClosed removes those whose time is up. Pointers to blitters held here must be
 * let go before the blitters are deleted, which fixes the order of steps in Show.
 */
#include "game/play/tutorial/TutorialNotes.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/tutorial/TutorialOp.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

bool TTutorialNotes::IsUnder(int32_t x, int32_t y) const
{
    if (m_mistakeHint == nullptr || m_note.panel == nullptr)
        return false;
    const GFX::TMyRect rect = m_note.panel->GetCurrentRect();
    // Right and bottom edges are exclusive: a panel at x 50 with width 100 covers 50 to 149.
    return x >= rect.origin.x && y >= rect.origin.y && x < rect.origin.x + rect.width &&
           y < rect.origin.y + rect.height;
}

void TTutorialNotes::DropClosed()
{
    const int64_t now = GFX::TMyTime::Now().ToMilliseconds();
    std::erase_if(m_closingHints, [now](const std::pair<GFX::TBlitter*, int64_t>& closing) {
        if (closing.second > now)
            return false;
        closing.first->MarkObsolete();
        return true;
    });
}

void TTutorialNotes::Show(const TTutorialOp& op)
{
    // Text, sound and the end of the drag come before the checks, so they happen even when no note
    // can be shown.
    m_mistakeText = op.text;
    m_screen.PlayNoteSound("tutorial-error.ogg");
    m_play.StopDrag();
    GFX::TCompositeBlitter* screen = m_screen.NoteStage();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kHintScreen) == nullptr)
        return;
    // A note that is open makes room for the new one at once.
    if (m_mistakeHint != nullptr) {
        std::exchange(m_mistakeHint, nullptr)->MarkObsolete();
        m_note = {};
        for (const auto& closing : m_closingHints)
            closing.first->MarkObsolete();
        // The note's elements and this list are cleared before the deletion, so that DropClosed
        // does not meet a pointer to a deleted blitter.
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
    // Unscaled example: a field at y 500, 60 high, is overlapped by 15; 500 + 60 - 15 + 372 = 917
    // exceeds 768, so the note goes above, its top at 500 + 15 - 372 = 143.
    const bool above = placed && field.origin.y + field.height - overlap + Scaled(kHintHeight) > screenHeight &&
                       screens->FindIndexedElement(kHintAboveScreen) != nullptr;
    GFX::TCompositeBlitter* hint = screens->CreateScreen(above ? kHintAboveScreen : kHintScreen, *screen, 10);
    if (hint == nullptr)
        return;
    m_note = TTutorialNoteElements::From(*hint, above ? kHintAboveScreen : kHintScreen);
    m_note.hint->SetText(op.text);
    if (placed) {
        // Unscaled, a field at x 700, 60 wide, asks for 730 - 193 = 537 and gets the limit 1024 -
        // 540 = 484. The max keeps clamp's upper bound from falling below its lower one.
        const int32_t left = std::clamp(field.origin.x + field.width / 2 - Scaled(193), 0,
                                        std::max(0, Scaled(1024) - Scaled(kHintWidth)));
        const int32_t top =
            above ? field.origin.y + overlap - Scaled(kHintHeight) : field.origin.y + field.height - overlap;
        hint->SetPosition({left, top});
    }
    hint->FadeInDelayed(kHintFadeMs, 0);
    m_mistakeHint = hint;
    m_screen.ConnectNote(*hint);
}

void TTutorialNotes::Close()
{
    // Show can store a text without opening a note, so the text is cleared before the early
    // return.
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

void TTutorialNotes::Forget()
{
    m_mistakeHint = nullptr;
    m_note = {};
}

} // namespace NoNo
