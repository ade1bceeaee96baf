/*
 * Picks the resource names and particle numbers for drawing a field; it neither loads nor draws
 * anything itself. FieldLookFor goes by the display mode first, then in play by the sprung trap,
 * the mark, the disabled flag, the hover and the tool, and takes its tiles from TileStillName. The
 * names for a tile leaving, turning or being uncovered are put together from the state's colour
 * name through ColourOf. Nothing is kept between calls, so the same field, tool and variant give
 * the same answer.
 */
#include "game/boardview/FieldLooks.h"

#include <algorithm>

namespace NoNo {

namespace {

std::string ColourOf(const TBoardField& field)
{
    return TBoardField::GetColourName(field.GetState());
}

} // namespace

std::string TileStillName(TFieldState state, bool disabled, bool tutorial)
{
    // Numbers past the table show black; 18 itself has no colour name.
    if (FieldStateNumber(state) > 18)
        state = TFieldState::Black;
    // Asked after the fallback to black above. Both forms of this tile are .jpg, while the names
    // built below end in .bmp.
    if (tutorial && state == TFieldState::Red)
        return disabled ? "platte-red-withdiamond-still-disabled.jpg" : "platte-red-withdiamond-still.jpg";
    return "platte-" + TBoardField::GetColourName(state) + (disabled ? "-still-disabled.bmp" : "-still.bmp");
}

TFieldLook FieldLookFor(const TBoardField& field, bool tutorial, int32_t tool)
{
    const bool disabled = field.IsDisabled();
    const TFieldLook tile{TileStillName(field.GetState(), disabled, tutorial), false};
    // A trap sprung by the hand stays a trap, also in the finished picture.
    const bool sprungTrap = field.IsTrapRevealed() && !field.IsGem() && field.GetMark() == TFieldMark::Gem;
    const TFieldLook trap{disabled ? "visibletrap-disabled.bmp" : "visibletrap.bmp", false};
    switch (field.GetDisplayMode()) {
    case kDisplaySolution:
        return sprungTrap ? trap : tile;
    case kDisplaySolver: {
        if (field.IsFixed())
            return tile;
        // The digits say what the field can still be, empty first and gem second: only empty gives
        // computerassumption10.gif, only gem computerassumption01.gif. With both open the name is
        // replaced by the question mark's picture.
        const std::string name =
            std::string("computerassumption") + (field.CanBeEmpty() ? "1" : "0") + (field.CanBeGem() ? "1" : "0");
        return {name == "computerassumption11" ? "Kachel-fragezeichen.jpg" : name + ".gif", false};
    }
    case kDisplayPlay:
        if (field.IsTrapRevealed())
            return trap;
        // The tile carries the colour of the field's state, so in play it is given out for these
        // two marks only: on a covered field it would show the answer.
        if (field.GetMark() == TFieldMark::Empty || field.GetMark() == TFieldMark::Gem)
            return tile;
        // The empty name keeps the look the field already shows.
        if (field.GetMark() != TFieldMark::Covered)
            return {};
        // Asked before the hover, so a disabled covered field stays still under the mouse.
        if (disabled)
            return {"platte-unsolved-still-disabled.bmp", false};
        if (field.IsHovered()) {
            if (tool == 0)
                return {"platte-mouseover-anim-hammer", true};
            return {tool == 2 ? "platte-mouseover-anim-hint" : "platte-mouseover-anim", true};
        }
        return {"platte-unsolved-still.bmp", false};
    case kDisplayTrapHint:
        return field.IsGem() ? tile : TFieldLook{"tutorial-trap-hint.bmp", false};
    default:
        return {};
    }
}

TTileOutLook TileOutLookFor(const TBoardField& field, int32_t variant)
{
    const bool unmarked = field.GetMark() == TFieldMark::Covered;
    TTileOutLook look;
    look.still = unmarked ? "platte-empty-still.bmp" : "platte-" + ColourOf(field) + "-still.bmp";
    const std::string prefix = unmarked ? "platte-empty" : "platte-" + ColourOf(field);
    switch (variant) {
    case 2:
        look.animation = prefix + "-disappear2";
        look.easing = 2;
        break;
    case 3:
        // The unmarked tile borrows the resource that TileInName gives for a tile coming in by
        // variant 3.
        look.animation = unmarked ? "platte-appear3" : prefix + "-disappear3";
        look.backwards = true;
        break;
    default:
        look.animation = prefix + "-disappear";
        break;
    }
    return look;
}

std::string TileInName(int32_t variant)
{
    return variant == 2 ? "platte-appear2" : (variant == 3 ? "platte-appear3" : "platte-appear");
}

std::string RotateName(const TBoardField& field, bool horizontal)
{
    return "platte-" + ColourOf(field) + "-rotate360-" + (horizontal ? "h" : "v");
}

std::string UncoverName(const TBoardField& field)
{
    return "platte-" + ColourOf(field) + "-rotate180";
}

TShatterSetup ShatterSetupFor(int32_t cellSize, float surfaceScale)
{
    TShatterSetup setup;
    // The cast cuts the fraction off: a cell of 40 at scale 1.0 gives 40 / 12 + 1 = 4.33, so 4 and
    // a rate of 16; at 0.625 it gives 6.33, so 6 and 36.
    const auto n = static_cast<int32_t>(static_cast<float>(cellSize) / (surfaceScale * 12.0f) + 1.0f);
    setup.fragmentRate = n * n;
    // The surface scales are 1.0, 0.78125 and 0.625: the spacing is at least 6.
    const int32_t spacing = static_cast<int32_t>(surfaceScale * 10.0f);
    // Whole gaps that fit into the cell: 40 at spacing 10 gives 4, so 5 points a side, the centre
    // at 20 and a dust rate of 16. With fewer than two gaps the centre is 0.
    const int32_t count = cellSize / spacing;
    setup.gridSpacing = spacing;
    setup.gridCount = count + 1;
    setup.gridCentre = count >= 2 ? (spacing * count) >> 1 : 0;
    setup.dustRate = count * count;
    return setup;
}

std::string ShatterSoundFor(int32_t randomNumber)
{
    // 6 gives rock1.ogg and 7 gives rock2.ogg. The number must not be negative: -1 % 2 is -1 in
    // C++, which would name rock0.ogg.
    return "rock" + std::to_string(1 + randomNumber % 2) + ".ogg";
}

} // namespace NoNo
