#include "game/boardview/BoardViewLooks.h"

namespace NoNo {

float TBoardViewLooks::LoadBoardScript(const std::string&, float scale)
{
    return scale;
}

std::optional<float> TBoardViewLooks::GetLoadedScale(const std::string&) const
{
    return std::nullopt;
}

void TBoardViewLooks::BeginBoardLoading() {}
void TBoardViewLooks::EndBoardLoading() {}

float TBoardViewLooks::GetSurfaceScale() const
{
    return 1.0f;
}

void TBoardViewLooks::RunFrameTick() {}

} // namespace NoNo
