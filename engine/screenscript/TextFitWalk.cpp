/*
 * Finds the texts of a screen that do not keep their margin inside the box they belong to. A walk
 * over the blitter tree first collects every text and every free-standing picture together with
 * its depth path. Only then is each text given its box and measured, because a picture behind a
 * text may come later in child order. The collected entries point into the live tree, so the
 * screen must not change between walk and measurement.
 */
#include "engine/screenscript/TextFitWalk.h"

#include <cstdint>
#include <limits>

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "engine/widgets/ToolTipAreaBlitter.h"

namespace GFX {

namespace {

// The depths from the screen down to a blitter: the blit manager draws the item with the larger
// depth at the first place where two such paths differ first.
using TDepthPath = std::vector<int32_t>;

// A screen image that may serve as the panel behind a text.
struct TPicture
{
    TDepthPath path;
    TMyRect visible;
    // Lends its name to a text that has no usable tag of its own.
    std::string tag;
};

// A text found by the walk. The box is filled in at once for buttons and widgets; for the Panel
// kind it stays empty until FindTextOverflows chooses one.
struct TText
{
    TDepthPath path;
    // Borrowed from the screen, not owned.
    TFontBlitter* blitter = nullptr;
    std::string ownerTag;
    TTextBoxKind kind = TTextBoxKind::Panel;
    TMyRect box;
};

// True when a lies behind b: at the first differing level a has the larger depth.
bool IsBehind(const TDepthPath& a, const TDepthPath& b)
{
    // {5, 2} lies behind {5, 1}, since the second level decides. Equal paths, or a path that is
    // the start of the other, give false both ways, so neither counts as behind.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return a[i] > b[i];
    return false;
}

// Collects texts and pictures in one recursive pass; Walk goes through the children of a composite
// and Visit sorts each child by its type.
class TScreenWalk
{
public:
    void Walk(TCompositeBlitter& composite, TDepthPath path)
    {
        for (std::size_t i = 0; i < composite.GetChildCount(); ++i) {
            TBlitter& child = *composite.GetChild(i);
            // An obsolete child is left out together with everything below it.
            if (child.IsObsolete())
                continue;
            // Each child extends its own copy, so siblings do not see each other's depths.
            TDepthPath childPath = path;
            childPath.push_back(child.GetDepth());
            Visit(child, std::move(childPath));
        }
    }

    std::vector<TPicture> pictures;
    std::vector<TText> texts;

private:
    void Visit(TBlitter& child, TDepthPath path)
    {
        // The first matching cast wins, so the widgets are tested before plain texts, images and
        // composites. A widget is never walked into, which keeps its inner pictures from being
        // taken for panels.
        if (auto* button = dynamic_cast<TTextAndIconButtonBlitter*>(&child)) {
            AddText(button->GetCaption(), path, button->GetTag(), TTextBoxKind::Button,
                    VisibleImageRect(button->GetIconButton()));
        } else if (auto* check = dynamic_cast<TCheckBoxBlitter*>(&child)) {
            // A check box offers no frame for its label, so the label is judged like a free text
            // against whatever lies behind it.
            AddText(check->GetLabel(), path, check->GetTag(), TTextBoxKind::Panel, TMyRect());
        } else if (auto* list = dynamic_cast<TListBoxBlitter*>(&child)) {
            AddText(list->GetTextBlitter(), path, list->GetTag(), TTextBoxKind::Widget,
                    VisibleImageRect(list->GetBackground()));
        } else if (auto* edit = dynamic_cast<TEditBlitter*>(&child)) {
            AddText(edit->GetTextBlitter(), path, edit->GetTag(), TTextBoxKind::Widget,
                    VisibleImageRect(edit->GetBackground()));
        } else if (auto* tip = dynamic_cast<TToolTipAreaBlitter*>(&child)) {
            AddText(tip->GetTextBlitter(), path, tip->GetTag(), TTextBoxKind::Widget,
                    VisibleImageRect(tip->GetPopup()));
        } else if (dynamic_cast<TSliderBlitter*>(&child) != nullptr || dynamic_cast<TIconButtonBlitter*>(&child)) {
            // Widgets without a text.
        } else if (auto* text = dynamic_cast<TFontBlitter*>(&child)) {
            AddText(*text, path, text->GetTag(), TTextBoxKind::Panel, TMyRect());
        } else if (auto* image = dynamic_cast<TDIBBlitter*>(&child)) {
            pictures.push_back({path, VisibleImageRect(*image), image->GetTag()});
        } else if (auto* composite = dynamic_cast<TCompositeBlitter*>(&child)) {
            // The composite adds no entry of its own; its depth is already the last element of the
            // path handed on.
            Walk(*composite, std::move(path));
        }
    }

    void AddText(TFontBlitter& text, const TDepthPath& path, const std::string& ownerTag, TTextBoxKind kind,
                 const TMyRect& box)
    {
        texts.push_back({path, &text, ownerTag, kind, box});
    }
};

// The smallest picture behind the text whose visible part holds the text's middle.
const TPicture* PanelOf(const TText& text, const TMyRect& textRect, const std::vector<TPicture>& pictures)
{
    // Integer division rounds the half size down: x 10 with width 25 gives 22.
    const TMyPoint middle(textRect.origin.x + textRect.width / 2, textRect.origin.y + textRect.height / 2);
    const TPicture* best = nullptr;
    int64_t bestArea = std::numeric_limits<int64_t>::max();
    for (const TPicture& picture : pictures) {
        if (!IsBehind(picture.path, text.path) || !RectContainsPoint(picture.visible, middle))
            continue;
        // Widened before multiplying, since 50000 by 50000 would not fit in 32 bits.
        const int64_t area = int64_t(picture.visible.width) * picture.visible.height;
        // The strict comparison keeps the earlier picture when two have the same area.
        if (area < bestArea) {
            best = &picture;
            bestArea = area;
        }
    }
    return best;
}

// The result refers into rules, so it must not outlive them.
const TTextMargin& MarginOf(TTextBoxKind kind, const TTextFitRules& rules)
{
    switch (kind) {
    case TTextBoxKind::Button:
        return rules.button;
    case TTextBoxKind::Widget:
        return rules.widget;
    case TTextBoxKind::Panel:
        return rules.panel;
    case TTextBoxKind::Screen:
        // The Screen case leaves the switch and shares the final return, which gives every path a
        // result.
        break;
    }
    return rules.screen;
}

const char* NameOf(TTextBoxKind kind)
{
    switch (kind) {
    case TTextBoxKind::Button:
        return "button";
    case TTextBoxKind::Widget:
        return "widget";
    case TTextBoxKind::Panel:
        return "panel";
    case TTextBoxKind::Screen:
        break;
    }
    return "screen";
}

// The last two numbers are the size, not the far corner: origin 10, 20 with size 80 by 16 reads
// "(10, 20, 80 x 16)".
std::string RectText(const TMyRect& r)
{
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

} // namespace

std::vector<TTextOverflow> FindTextOverflows(TCompositeBlitter& screen, const TMyRect& screenRect,
                                             const TTextFitRules& rules)
{
    // Must come before the walk, which reads the rectangles and obsolete flags this update may
    // change.
    screen.AdvanceTo(TMyTime::Now(), false);
    TScreenWalk walk;
    walk.Walk(screen, {});
    std::vector<TTextOverflow> overflows;
    for (TText& text : walk.texts) {
        // A text that draws nothing cannot overflow and is skipped.
        const TMyRect textRect = DrawnTextRect(*text.blitter);
        if (IsRectEmpty(textRect))
            continue;
        TTextBoxKind kind = text.kind;
        TMyRect box = text.box;
        // "-1" counts as no tag, just like an empty one; the owner's tag then stands in.
        std::string tag =
            !text.blitter->GetTag().empty() && text.blitter->GetTag() != "-1" ? text.blitter->GetTag() : text.ownerTag;
        const TMyRect declared = text.blitter->GetTextBoxOnScreen();
        // A declared box beats the search for a picture, but only for the Panel kind: captions and
        // widget texts keep the box from the walk.
        if (kind == TTextBoxKind::Panel && !IsRectEmpty(declared)) {
            box = declared;
        } else if (kind == TTextBoxKind::Panel) {
            if (const TPicture* panel = PanelOf(text, textRect, walk.pictures)) {
                box = panel->visible;
                if (tag == "-1")
                    tag = panel->tag;
            } else {
                // The kind changes along with the box, so that the screen's margin applies and the
                // report names the screen.
                kind = TTextBoxKind::Screen;
                box = screenRect;
            }
        }
        const TTextClearance clearance = MeasureClearance(textRect, box);
        if (!KeepsMargin(clearance, MarginOf(kind, rules)))
            overflows.push_back({tag, text.blitter->GetText(), kind, textRect, box, clearance});
    }
    return overflows;
}

// The text goes in as it is, without escaping quotes or line breaks it may hold.
std::string DescribeTextOverflow(const TTextOverflow& overflow)
{
    return "\"" + overflow.text + "\" [" + overflow.tag + "] " + RectText(overflow.textRect) + " in its " +
           NameOf(overflow.boxKind) + " " + RectText(overflow.boxRect) + ": room left " +
           std::to_string(overflow.clearance.left) + ", top " + std::to_string(overflow.clearance.top) + ", right " +
           std::to_string(overflow.clearance.right) + ", bottom " + std::to_string(overflow.clearance.bottom);
}

} // namespace GFX
