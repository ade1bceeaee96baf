#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// What a sample is for decides how loud it is made: effects all sound equally loud, and the ambience
// of the menus sits under the music that plays with it.
namespace soundgen {

enum class SoundRole
{
    Effect,
    Ambience,
};

// Integrated loudness (LUFS, see Loudness.h) a role is made at, and how far a finished file may stray
// from it (the encoder, and the few sounds whose peaks would clip at the target, stray a little).
struct LoudnessWindow
{
    double target;
    double tolerance;
};

constexpr LoudnessWindow kEffectLoudness{-17.0, 1.0};
constexpr LoudnessWindow kAmbienceLoudness{-27.0, 1.0};
// The ambience stays at least this far under every tune it plays beneath.
constexpr double kAmbienceBelowMusic = 3.0;

inline constexpr std::array<std::string_view, 2> kAmbience{"jungle3.ogg", "jungle5.ogg"};

inline SoundRole RoleOf(std::string_view file)
{
    return std::find(kAmbience.begin(), kAmbience.end(), file) != kAmbience.end() ? SoundRole::Ambience
                                                                                  : SoundRole::Effect;
}

inline LoudnessWindow WindowOf(SoundRole role)
{
    return role == SoundRole::Ambience ? kAmbienceLoudness : kEffectLoudness;
}

} // namespace soundgen
