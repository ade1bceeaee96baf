#include "game/play/professor/ProfessorStand.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"

namespace NoNo {

namespace {

int32_t Right(const GFX::TMyRect& r)
{
    return r.origin.x + r.width;
}

int32_t Bottom(const GFX::TMyRect& r)
{
    return r.origin.y + r.height;
}

// The start on one axis that keeps a length inside [low, high), with the margin where there is room.
int32_t KeepInside(int32_t start, int32_t length, int32_t low, int32_t high, int32_t margin)
{
    if (high - low - 2 * margin >= length)
        return std::clamp(start, low + margin, high - margin - length);
    if (high - low >= length)
        return std::clamp(start, low, high - length);
    return low;
}

GFX::TMyRect KeepOnScreen(GFX::TMyRect r, const GFX::TMyRect& screen, int32_t margin)
{
    r.origin.x = KeepInside(r.origin.x, r.width, screen.origin.x, Right(screen), margin);
    r.origin.y = KeepInside(r.origin.y, r.height, screen.origin.y, Bottom(screen), margin);
    return r;
}

// His picture and his bubbles together, relative to his stand point.
GFX::TMyRect Company(const TProfessorRoom& room)
{
    GFX::TMyRect company = room.figure;
    for (const GFX::TMyRect& bubble : room.bubbles)
        company = GFX::UniteRects(company, bubble);
    return company;
}

int32_t StandX(const TProfessorRoom& room)
{
    const GFX::TMyRect company = Company(room);
    // As far right as he and his bubbles stay on the screen.
    const int32_t rightmost = Right(room.screen) - room.margin - Right(company);
    int32_t x = room.home.x;
    if (!GFX::IsRectEmpty(room.board)) {
        const int32_t besideRight = Right(room.board) + room.margin - company.origin.x;
        const int32_t besideLeft = room.board.origin.x - room.margin - Right(company);
        if (besideRight <= rightmost || besideLeft + company.origin.x < room.screen.origin.x)
            x = std::max(x, besideRight);
        else
            x = std::min(x, besideLeft);
    }
    // His picture leaves the time display and the like readable, where the screen lets him.
    GFX::TMyRect figure = OffsetRectByPoint(room.figure, {x, room.home.y});
    for (const GFX::TMyRect& other : room.keepClear)
        if (GFX::RectsOverlap(figure, other) && x >= room.home.x) {
            x += Right(other) + room.margin - figure.origin.x;
            figure = OffsetRectByPoint(room.figure, {x, room.home.y});
        }
    return std::min(x, std::max(rightmost, room.screen.origin.x - company.origin.x));
}

} // namespace

TProfessorStand PlaceProfessor(const TProfessorRoom& room)
{
    TProfessorStand result;
    result.stand = {StandX(room), room.home.y};
    for (std::size_t i = 0; i < room.bubbles.size(); ++i)
        result.bubbles[i] =
            KeepOnScreen(OffsetRectByPoint(room.bubbles[i], result.stand), room.screen, room.margin).origin;
    return result;
}

GFX::TMyPoint StandProfessorOnScreen(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                     const GFX::TMyRect& board, const std::vector<GFX::TMyRect>& keepClear,
                                     const GFX::TMyRect& screen, float scale)
{
    GFX::TBlitter* body = professor.FindByTag("professorcomposite");
    GFX::TBlitter* picture = professor.FindByTag("professordib");
    if (body == nullptr || picture == nullptr)
        return home;
    // The script lays the bubbles out for him standing at his own scripted point, where his motor puts
    // him once it has run.
    body->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyPoint scripted = body->GetMotorPosition();
    TProfessorRoom room;
    room.screen = screen;
    const GFX::TMyRect drawn = picture->GetCurrentRect();
    room.figure = {picture->GetMotorPosition(), drawn.width, drawn.height};
    GFX::TBlitter* bubbles[3] = {};
    GFX::TMyRect laidOut[3] = {};
    for (std::size_t i = 0; i < 3; ++i)
        if ((bubbles[i] = professor.FindByTag("profspeechbubble" + std::to_string(i))) != nullptr) {
            laidOut[i] = bubbles[i]->GetCurrentRect();
            room.bubbles[i] = GFX::OffsetRectBy(laidOut[i], -scripted.x, -scripted.y);
        }
    room.home = home;
    room.board = board;
    room.keepClear = keepClear;
    room.margin = int32_t(8 * scale);
    const TProfessorStand stand = PlaceProfessor(room);
    for (std::size_t i = 0; i < 3; ++i)
        if (bubbles[i] != nullptr) {
            const GFX::TMyPoint origin = bubbles[i]->GetMotorPosition();
            // The bubbles stand beside his picture in the script, not on it: each moves on its own.
            const GFX::TMyPoint shift{stand.bubbles[i].x - laidOut[i].origin.x,
                                      stand.bubbles[i].y - laidOut[i].origin.y};
            if (shift != GFX::TMyPoint{})
                bubbles[i]->GetMotorContainer().Enqueue(
                    std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{origin.x + shift.x, origin.y + shift.y}));
        }
    return stand.stand;
}

} // namespace NoNo
