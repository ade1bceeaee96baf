#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/foundation/Rect.h"

namespace NoNo {

// Where the game screen's code puts what it lays over the screen: the sun's path over the time picture,
// the golden doors, the gem pile's niche, the professor's stand, the banners and the tools' pulses. The
// screen script keeps them as empty tagged groups ("place-…") in the screen's design units; they are read
// once when the screen is entered and scaled as the game scales its own numbers (truncated), so every
// picture lands on the pixel it always did.
struct TGameScreenPlaces
{
    static constexpr const char* kScreenId = "s41_game_in_progress";

    // The regular board's area, inside the carved frame.
    GFX::TMyRect boardArea;
    // The sun's way over the time picture, from dawn to dusk.
    std::array<GFX::TMyPoint, 5> sunPath{};
    // The golden doors slide from outside the time picture to meet over it.
    GFX::TMyPoint leftDoorFrom, leftDoorTo, rightDoorFrom, rightDoorTo;
    // The niche right of the board that holds the found gems.
    GFX::TMyRect gemPile;
    // Where the professor stands when nothing else decides.
    GFX::TMyPoint professorHome;
    // His words without his screen: the caption's bottom middle and its widest line.
    GFX::TMyPoint plainBubble;
    int32_t plainBubbleWidth = 0;
    // The stage banner's temple name (top middle, widest line) and the stage number one step below it.
    GFX::TMyPoint stageTitle;
    int32_t stageTitleWidth = 0;
    int32_t stageLineStep = 0;
    // The game-over words' bottom middle before they make room for the board's hints.
    GFX::TMyPoint gameOver;
    // The ring over a tool's button when the screen has no such button.
    GFX::TMyPoint handPulse, hammerPulse;

    // The places of the screen script's screen; none while no screen factory holds that screen. A place
    // missing from it is a broken script: TFatalException naming the place and the screen.
    static std::optional<TGameScreenPlaces> Read(const std::string& screenId = kScreenId);
};

} // namespace NoNo
