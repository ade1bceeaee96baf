#include "game/play/professor/ProfessorStand.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/StandingMotor.h"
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

GFX::TMyRect Grown(const GFX::TMyRect& r, int32_t by)
{
    return {r.origin.x - by, r.origin.y - by, r.width + 2 * by, r.height + 2 * by};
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

// His face and shoulders: the middle half of his picture's upper half. A bubble's tail may touch the
// rest of the picture, which is mostly air around him.
GFX::TMyRect FaceOf(const GFX::TMyRect& figure)
{
    return {figure.origin.x + figure.width / 4, figure.origin.y + figure.height / 10, figure.width / 2,
            figure.height / 2 - figure.height / 10};
}

GFX::TMyPoint StandBesideField(const TProfessorRoom& room, const GFX::TMyRect& field)
{
    const GFX::TMyRect& figure = room.figure;
    int32_t x = Right(field) + room.margin - figure.origin.x;
    if (x + Right(figure) > Right(room.screen)) {
        const int32_t left = field.origin.x - room.margin - Right(figure);
        if (left + figure.origin.x >= room.screen.origin.x)
            x = left;
    }
    const int32_t y = std::max(field.origin.y - room.aboveField, room.screen.origin.y - figure.origin.y);
    return {x, y};
}

GFX::TMyPoint StandAtHome(const TProfessorRoom& room)
{
    const GFX::TMyRect figure = OffsetRectByPoint(room.figure, room.home);
    int32_t clearRight = figure.origin.x;
    for (const GFX::TMyRect& other : room.keepClear)
        if (RectsOverlap(figure, other))
            clearRight = std::max(clearRight, Right(other) + room.margin);
    const int32_t onScreen = Right(room.screen) - Right(figure);
    const int32_t shift = std::max(0, std::min(clearRight - figure.origin.x, onScreen));
    return {room.home.x + shift, room.home.y};
}

GFX::TMyRect PlaceBubble(const TProfessorRoom& room, const GFX::TMyRect& wanted, const GFX::TMyRect& figure)
{
    const int32_t w = wanted.width;
    const int32_t h = wanted.height;
    std::vector<GFX::TMyRect> avoided;
    for (const std::optional<GFX::TMyRect>& rect : {room.field, room.line})
        if (rect)
            avoided.push_back(*rect);
    std::vector<GFX::TMyRect> candidates{wanted};
    for (const GFX::TMyRect& a : avoided) {
        candidates.push_back({wanted.origin.x, a.origin.y - room.margin - h, w, h});
        candidates.push_back({wanted.origin.x, Bottom(a) + room.margin, w, h});
        candidates.push_back({a.origin.x - room.margin - w, wanted.origin.y, w, h});
        candidates.push_back({Right(a) + room.margin, wanted.origin.y, w, h});
    }
    candidates.push_back({Right(figure) + room.margin, wanted.origin.y, w, h});
    candidates.push_back({figure.origin.x - room.margin - w, wanted.origin.y, w, h});
    for (GFX::TMyRect& candidate : candidates)
        candidate = KeepOnScreen(candidate, room.screen, room.margin);

    const auto coversAvoided = [&](const GFX::TMyRect& r) {
        return std::any_of(avoided.begin(), avoided.end(),
                           [&](const GFX::TMyRect& a) { return RectsOverlap(r, Grown(a, room.margin - 1)); });
    };
    const GFX::TMyRect face = FaceOf(figure);
    for (const GFX::TMyRect& candidate : candidates)
        if (!coversAvoided(candidate) && !RectsOverlap(candidate, face))
            return candidate;
    for (const GFX::TMyRect& candidate : candidates)
        if (!coversAvoided(candidate))
            return candidate;
    return candidates.front();
}

} // namespace

TProfessorStand PlaceProfessor(const TProfessorRoom& room)
{
    TProfessorStand result;
    result.stand = room.field ? StandBesideField(room, *room.field) : StandAtHome(room);
    const GFX::TMyRect figure = OffsetRectByPoint(room.figure, result.stand);
    for (std::size_t i = 0; i < room.bubbles.size(); ++i)
        result.bubbles[i] = PlaceBubble(room, OffsetRectByPoint(room.bubbles[i], result.stand), figure).origin;
    return result;
}

GFX::TMyPoint StandProfessorOnScreen(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                     const std::optional<GFX::TMyRect>& field, const std::optional<GFX::TMyRect>& line,
                                     const std::vector<GFX::TMyRect>& keepClear, const GFX::TMyRect& screen,
                                     float scale)
{
    GFX::TBlitter* body = professor.FindByTag("professorcomposite");
    GFX::TBlitter* picture = professor.FindByTag("professordib");
    if (body == nullptr || picture == nullptr)
        return home;
    // The script lays the bubbles out for him standing at his own scripted point.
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
    room.field = field;
    room.line = line;
    room.keepClear = keepClear;
    room.aboveField = int32_t(15 * scale);
    room.margin = int32_t(8 * scale);
    const TProfessorStand stand = PlaceProfessor(room);
    for (std::size_t i = 0; i < 3; ++i)
        if (bubbles[i] != nullptr && stand.bubbles[i] != laidOut[i].origin) {
            const GFX::TMyPoint origin = bubbles[i]->GetMotorPosition();
            bubbles[i]->GetMotorContainer().Enqueue(std::make_unique<GFX::TStandingMotor>(
                GFX::TMyPoint{origin.x + stand.bubbles[i].x - laidOut[i].origin.x,
                              origin.y + stand.bubbles[i].y - laidOut[i].origin.y}));
        }
    return stand.stand;
}

} // namespace NoNo
