#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GFX {
class TBlitter;
}

namespace NoNo {

struct TRegularScreenElements;

// The game screen's counters: the score (counted up to each new value), the board's size, the combo
// note, the owl coins left with the owl's button, the glue pots left, and the developer's read-outs of
// the level, the guesses and the mistakes. Each is shown only where the screen has its element.
class THudCounters
{
public:
    // What the screen shows of the counters at entry.
    struct TEntry
    {
        // The player's level: later levels leave out the first tips.
        int32_t level = 0;
        bool developer = false;
        // The slider's top plate shows the mouse only while its buttons are the tools.
        bool mouseButtonsAreTools = false;
    };

    // The screen's elements, once the screen is entered; none while it has no screen.
    void Attach(TRegularScreenElements* elements) { m_elements = elements; }
    // The tips a later level leaves out go, the developer elements hide for a player (for a developer
    // the level jump starts at the level played), the slider top hides unless the mouse buttons are tools.
    void PrepareEntry(const TEntry& entry);

    void ShowScore(int64_t score);
    // The display counts up (or down) to the score within a second.
    void CountScoreTo(int64_t score);
    void ShowBoardSize(int32_t width, int32_t height);
    // The board's size as the display beside it reads it: "Dim: 15x10" for 15 columns and 10 rows.
    static std::string BoardSizeText(int32_t width, int32_t height);
    void ShowComboInfo(const std::string& text);
    // The coin picture shows the owls left, one picture per count up to nine; none left, the coins and
    // the owl's button go.
    void ShowOwls(int32_t owlsLeft);
    // The pots beyond those left are hidden at once.
    void ShowGlue(int32_t glueLeft);
    // The pot just used fades out.
    void FadeGluePot(int32_t index);
    // The pot of the index (the first one left is 0); null without one.
    GFX::TBlitter* GluePot(int32_t index) const;
    void ShowLevelNumber(int32_t index);
    void ShowMistakesAndGuesses(int32_t mistakes, int32_t guesses);
    // Whether the tool slider is up (a screen without one counts as up).
    bool IsToolSliderShown() const;
    // What the developer typed into the level jump; none without the field.
    std::optional<std::string> JumpToLevelText() const;

private:
    TRegularScreenElements* m_elements = nullptr;
};

} // namespace NoNo
