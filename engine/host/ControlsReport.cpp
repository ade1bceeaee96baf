/*
 * Walks the blitter tree depth first and turns the shown, tagged controls into one line of text.
 * TControlsLog keeps the last line written and compares against it, so an unchanged screen adds
 * nothing to the log.
 */
#include "engine/host/ControlsReport.h"

#include <cstring>
#include <utility>

#include "engine/foundation/LogFile.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"

namespace GFX {

namespace {

// Four kinds are told by type, buttons by "Button" anywhere in the class name, so renaming a
// button class can drop it from the report.
bool IsControl(const TBlitter& blitter)
{
    if (dynamic_cast<const TEditBlitter*>(&blitter) != nullptr ||
        dynamic_cast<const TCheckBoxBlitter*>(&blitter) != nullptr ||
        dynamic_cast<const TSliderBlitter*>(&blitter) != nullptr ||
        dynamic_cast<const TListBoxBlitter*>(&blitter) != nullptr)
        return true;
    return std::strstr(blitter.GetClassName(), "Button") != nullptr;
}

void Describe(const TCompositeBlitter& composite, std::string& line)
{
    for (std::size_t i = 0; i < composite.GetChildCount(); ++i) {
        const TBlitter* child = composite.GetChild(i);
        if (child == nullptr || !child->IsShown())
            continue;
        // A reported control's own children are not visited; an untagged one falls through and, if
        // it is a composite, is still searched.
        if (!child->GetTag().empty() && IsControl(*child)) {
            const TMyRect rect = child->GetHitRect();
            line += " " + child->GetTag() + " " + std::to_string(rect.origin.x) + " " + std::to_string(rect.origin.y) +
                    " " + std::to_string(rect.width) + " " + std::to_string(rect.height) + ";";
            continue;
        }
        if (const auto* nested = dynamic_cast<const TCompositeBlitter*>(child))
            Describe(*nested, line);
    }
}

} // namespace

std::string DescribeShownControls(TCompositeBlitter& root)
{
    std::string line = "Controls:";
    Describe(root, line);
    return line;
}

void TControlsLog::WriteWhenChanged(TCompositeBlitter& root, TMainLogFile& mainLog)
{
    std::string controls = DescribeShownControls(root);
    // The line holds at least "Controls:" and m_lastLine starts empty, so the first call writes
    // even without controls.
    if (controls != m_lastLine) {
        mainLog.WriteLine(controls);
        m_lastLine = std::move(controls);
    }
}

} // namespace GFX
