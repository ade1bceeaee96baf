#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/play/rules/LineExplainer.h"
#include "game/play/tutorial/TutorialMistakes.h"
#include "game/play/tutorial/TutorialOp.h"
#include "game/play/tutorial/TutorialTexts.h"

namespace NoNo {

// One entry of a tutorial page: an operation and its data, the page's text by its labels.
struct TPageEntry
{
    // Entries that only some runs of a page do.
    enum TWhen
    {
        Always,
        NotReplayed,     // the tutorial was started normally
        Replayed,        // the tutorial is the replay after failures
        AfterRowOneTask, // row 1 was the task line (it shows its true content again)
    };

    TTutorialOp::TKind kind = TTutorialOp::Lock;
    TTutorialLine line{};
    int64_t value = 0;
    int32_t depth = 0;
    int32_t block = 0;
    TExplainColour colour{};
    const char* tag = "";
    std::array<bool, 4> options{};
    TTutorialOp::TTextAnimation animation = TTutorialOp::AtOnce;
    std::vector<TTutorialText> texts{};
    TWhen when = Always;
};

using TTutorialPage = std::vector<TPageEntry>;

// The step scripts of both tutorials as data: what each step's page does, in order. The step
// machine reads a page and hands its operations to the screen.
class TTutorialPages
{
public:
    // The page of the step; empty for a step the script never shows.
    static const TTutorialPage& Page(TTutorialKind kind, int32_t step);
    // The rest of the two-part tutorial's first page of its second part, once the board is on screen.
    static const TTutorialPage& SecondPartOnScreen();
    // The steps that have a page.
    static std::vector<int32_t> Steps(TTutorialKind kind);
};

} // namespace NoNo
