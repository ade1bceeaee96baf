#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/play/rules/LineExplainer.h"

namespace NoNo {

class TBoardField;
class THintBlockBase;

// A line of a tutorial board: row or column and its index; the task line or the second line.
struct TTutorialLine
{
    enum TWhich : int32_t
    {
        kRow,
        kColumn,
        kTask,
        kSecond,
    };
    TWhich which = kTask;
    int32_t index = 0;
    friend bool operator==(const TTutorialLine&, const TTutorialLine&) = default;
};

// One thing a tutorial page does. The step machine keeps the tutorial's own state (step, task,
// lock, text) and hands every operation to the screen, which does what it shows.
struct TTutorialOp
{
    enum TKind
    {
        Lock,
        Unlock,
        SetTaskLine, // line; no ripple
        MoveTaskTo,  // line: the old task line is disabled field by field, the new one enabled
        Focus,       // line
        Unfocus,
        Outline,      // line
        OutlineBlock, // line, block, colour, depth, tag, options
        ClearHighlights,
        SetText,   // text, shown with the animation of `animation`
        EmptyText, // "manual" hidden at once and emptied
        ShowManual,
        ShowNext,
        HideNext,
        ShowTools,
        HideTools,
        MarkLineTraps,    // line
        RevealLine,       // line
        SetLineMask,      // line, value (lowest bit = last field); already applied to the board
        LineDisplayMode2, // line
        AllDisplayMode2,
        NewBoard,  // tag: the level file, value: closing animation, depth: entry animation
        ReadBoard, // tag: the level file, read without animation
        SetTask,   // value: the task kind
        SelectHandSilently,
        SetSecondLine,    // line
        EnableLineFields, // line
        Closing,          // value: the closing animation, depth: its first flag
        RetagMenuAsNext,
        DragStop,
        FlashHintBlock,  // the progress walk's current block, for value milliseconds
        ShowMistakeHint, // text, next to field
        CloseMistakeHint,
        HighlightHandButton,
        HighlightHammerButton,
        Finish,            // value: TTutorialFinish::TWhich
        SetStepLabel,      // text: "step: " and the number
        FadeNextHighlight, // a step begins: the ring around the next button fades
    };
    enum TTextAnimation
    {
        Replace, // a new subject: the box fades out and in
        Extend,  // the page continues: the sweep runs down and the text is set
        AtOnce,
    };

    TKind kind = Lock;
    TTutorialLine line;
    int32_t block = 0;
    int64_t value = 0;
    int32_t depth = 0;
    TExplainColour colour;
    std::string tag;
    std::array<bool, 4> options{};
    std::string text;
    TTextAnimation animation = AtOnce;
    const TBoardField* field = nullptr;
    const THintBlockBase* hintBlock = nullptr; // FlashHintBlock: the block to flash
};

} // namespace NoNo
