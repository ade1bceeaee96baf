#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/widgets/TextFit.h"

namespace GFX {

class TCompositeBlitter;

// What a text of a screen must fit in.
enum class TTextBoxKind
{
    // The visible face of the button the text is the caption of.
    Button,
    // The frame of the widget that shows the text (a list box, an edit field, a tooltip's popup).
    Widget,
    // The box the screen script declares for the text, else the smallest picture of the screen
    // behind the text's middle (a panel, a bubble, a tablet).
    Panel,
    // The screen itself, where no picture lies behind the text.
    Screen,
};

struct TTextFitRules
{
    TTextMargin button;
    TTextMargin widget;
    TTextMargin panel;
    TTextMargin screen;
};

// A text that leaves its box, or comes nearer to its edges than the rules allow.
struct TTextOverflow
{
    // The text's tag, else the tag of its widget, else its picture's.
    std::string tag;
    std::string text;
    TTextBoxKind boxKind = TTextBoxKind::Screen;
    TMyRect textRect;
    TMyRect boxRect;
    TTextClearance clearance;
};

// Every text of a built screen (labels, numbers, captions, the labels of check boxes, the texts of
// list boxes, edit fields and tooltips) that does not keep its margin inside its box. The screen is
// brought up to date at the current frame time first; hidden items count, since the game shows them
// later. Pictures are screen images that are not part of a widget; a picture counts as behind a text
// when the blit manager draws it first.
std::vector<TTextOverflow> FindTextOverflows(TCompositeBlitter& screen, const TMyRect& screenRect,
                                             const TTextFitRules& rules);

// One line for a report: the tag, the text, the box and by how much the margin is missed.
std::string DescribeTextOverflow(const TTextOverflow& overflow);

} // namespace GFX
