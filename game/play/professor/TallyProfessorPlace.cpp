/*
 * Moves speech bubbles and the professor sideways, never up or down, so that they uncover given
 * rectangles. TallyRowsToKeepClear gathers such rectangles from the tally's elements, and
 * StandProfessorClearOf takes a list of them, measures the bubbles and the picture and passes all
 * to PlaceTallyProfessor. That step is arithmetic on rectangles alone. The bubbles are then moved
 * through their motors, while the professor's new stand is only returned, so the caller has to put
 * him there.
 */
#include "game/play/professor/TallyProfessorPlace.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"

namespace NoNo {

namespace {

// The index of a tag is also the bubble's index in the room's bubbles and in bubbleShift.
constexpr const char* kBubbleTags[] = {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"};

bool CoversAny(const GFX::TMyRect& rect, const std::vector<GFX::TMyRect>& keepClear)
{
    return std::any_of(keepClear.begin(), keepClear.end(),
                       [&](const GFX::TMyRect& other) { return GFX::RectsOverlap(rect, other); });
}

// The right edge of what lies in the rectangle's band of lines.
int32_t RightEdgeBeside(const GFX::TMyRect& rect, const std::vector<GFX::TMyRect>& keepClear)
{
    int32_t right = rect.origin.x;
    // Elements in the band count even where the rectangle does not touch them, so a move past a
    // label does not end on the value to its right.
    for (const GFX::TMyRect& other : keepClear)
        if (other.origin.y < rect.origin.y + rect.height && rect.origin.y < other.origin.y + other.height)
            right = std::max(right, other.origin.x + other.width);
    return right;
}

// How far right the rectangle moves to clear what lies beside it, kept on the screen.
int32_t ShiftClear(const GFX::TMyRect& rect, const TTallyProfessorRoom& room)
{
    // A bubble the screen lacks, if left without a width, asks for no move and so cannot push the
    // professor along.
    if (rect.width <= 0 || !CoversAny(rect, room.keepClear))
        return 0;
    // With the rectangle at x 300, 200 wide, a row ending at 450 and a margin of 8, wanted is 158;
    // on a screen 1024 wide roomRight is 524, so it moves 158.
    const int32_t wanted = RightEdgeBeside(rect, room.keepClear) + room.margin - rect.origin.x;
    const int32_t roomRight = room.screen.origin.x + room.screen.width - (rect.origin.x + rect.width);
    // The screen's edge wins over clearing, so something may stay covered; a rectangle already
    // past that edge is not pulled back left.
    return std::max(0, std::min(wanted, roomRight));
}

} // namespace

TTallyProfessorStand PlaceTallyProfessor(const TTallyProfessorRoom& room)
{
    TTallyProfessorStand stand;
    int32_t largest = 0;
    for (std::size_t i = 0; i < room.bubbles.size(); ++i) {
        stand.bubbleShift[i] = {ShiftClear(room.bubbles[i], room), 0};
        largest = std::max(largest, stand.bubbleShift[i].x);
    }
    // He stands below the tails of the moved bubbles, and no nearer the rows than his picture allows.
    const int32_t followed = std::max(largest, ShiftClear(room.figure, room));
    const int32_t screenRight = room.screen.origin.x + room.screen.width;
    const int32_t onScreen = screenRight - (room.figure.origin.x + room.figure.width);
    // If the bubbles moved by up to 158 but his picture ends at 900 of 1024, he follows by 124
    // only.
    stand.professorShift = {std::max(0, std::min(followed, onScreen)), 0};
    return stand;
}

std::vector<GFX::TMyRect> TallyRowsToKeepClear(GFX::TCompositeBlitter& tally)
{
    static constexpr const char* kTags[] = {
        "levelcompletelabel", "tilessolvedlabel", "tilessolvedlcd",   "timeleftlabel",        "timeleftlcd",
        "glueleftlabel",      "glueleftlcd",      "perfectgamelabel", "perfectgamelcd",       "finalscorelabel",
        "finalscorelcd",      "highscore",        "templeprogress",   "templeprogress-meter", "templeprogress-plant3",
        "showrank",           "additionabort"};
    std::vector<GFX::TMyRect> rects;
    for (const char* tag : kTags)
        if (GFX::TBlitter* element = tally.FindByTag(tag); element != nullptr && !element->IsObsolete()) {
            const GFX::TMyRect rect = element->GetCurrentRect();
            if (rect.width > 0 && rect.height > 0)
                rects.push_back(rect);
        }
    return rects;
}

GFX::TMyPoint StandProfessorClearOf(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                    const std::vector<GFX::TMyRect>& keepClear, const GFX::TMyRect& screen,
                                    int32_t margin)
{
    GFX::TBlitter* picture = professor.FindByTag("professordib");
    if (keepClear.empty() || picture == nullptr)
        return home;
    TTallyProfessorRoom room;
    room.screen = screen;
    room.keepClear = keepClear;
    room.margin = margin;
    // His picture's place is given from his stand.
    const GFX::TMyRect drawn = picture->GetCurrentRect();
    const GFX::TMyPoint scripted = picture->GetMotorPosition();
    room.figure = {home.x + scripted.x, home.y + scripted.y, drawn.width, drawn.height};
    GFX::TBlitter* bubbles[3] = {};
    for (std::size_t i = 0; i < 3; ++i)
        if ((bubbles[i] = professor.FindByTag(kBubbleTags[i])) != nullptr)
            room.bubbles[i] = bubbles[i]->GetCurrentRect();
    const TTallyProfessorStand stand = PlaceTallyProfessor(room);
    for (std::size_t i = 0; i < 3; ++i)
        if (bubbles[i] != nullptr && stand.bubbleShift[i] != GFX::TMyPoint{}) {
            // The shift was measured on the drawn rectangle but is added to the motor's position,
            // so any offset between the two is kept.
            const GFX::TMyPoint origin = bubbles[i]->GetMotorPosition();
            bubbles[i]->GetMotorContainer().Enqueue(std::make_unique<GFX::TStandingMotor>(
                GFX::TMyPoint{origin.x + stand.bubbleShift[i].x, origin.y + stand.bubbleShift[i].y}));
        }
    return {home.x + stand.professorShift.x, home.y + stand.professorShift.y};
}

} // namespace NoNo
