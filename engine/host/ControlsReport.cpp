#include "engine/host/ControlsReport.h"

#include <cstring>

#include "engine/render/CompositeBlitter.h"

namespace GFX {

namespace {

bool IsControl(const TBlitter& blitter)
{
    const char* name = blitter.GetClassName();
    for (const char* kind : {"Button", "Edit", "Slider", "CheckBox"})
        if (std::strstr(name, kind) != nullptr)
            return true;
    return false;
}

void Describe(const TCompositeBlitter& composite, std::string& line)
{
    for (std::size_t i = 0; i < composite.GetChildCount(); ++i) {
        const TBlitter* child = composite.GetChild(i);
        if (child == nullptr || !child->IsShown())
            continue;
        if (const auto* nested = dynamic_cast<const TCompositeBlitter*>(child)) {
            Describe(*nested, line);
            continue;
        }
        if (child->GetTag().empty() || !IsControl(*child))
            continue;
        const TMyRect rect = child->GetHitRect();
        line += " " + child->GetTag() + " " + std::to_string(rect.origin.x) + " " + std::to_string(rect.origin.y) +
                " " + std::to_string(rect.width) + " " + std::to_string(rect.height) + ";";
    }
}

} // namespace

std::string DescribeShownControls(TCompositeBlitter& root)
{
    std::string line = "Controls:";
    Describe(root, line);
    return line;
}

} // namespace GFX
