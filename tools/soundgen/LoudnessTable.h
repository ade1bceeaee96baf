#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// How loud each sample is made, by what it stands for. A sound's tier ranks its event: what ends a
// level or a temple stands above what the player's own moves cause, the small ticks and chimes of the
// interface sit well under both, and the beds that play on for a while (the jungle, the glow, the
// sparkles of flying gems, the sleeping statue) lie below everything, under the music as well.
namespace soundgen {

enum class Tier
{
    Event,     // a level, a stage or a temple won or lost: the loudest the game gets
    Action,    // what a move on the board or a tool brings about, and the clock's warning
    Interface, // ticks, chimes and counts around the board and in the menus
    Ambience,  // beds and loops that accompany a screen or an animation
};

// Integrated loudness (LUFS, see Loudness.h) a tier is made at.
constexpr double TierTarget(Tier tier)
{
    switch (tier) {
    case Tier::Event:
        return -17.0;
    case Tier::Action:
        return -20.0;
    case Tier::Interface:
        return -25.0;
    case Tier::Ambience:
        return -27.0;
    }
    return -27.0;
}

// How far a finished file may stray from its row (the encoder, and the few sounds whose peaks would clip
// at the target, stray a little).
constexpr double kLoudnessTolerance = 1.0;
// The interface lies this far under the events: far enough to rank below them, near enough to be heard.
constexpr double kInterfaceBelowEventsLeast = 6.0;
constexpr double kInterfaceBelowEventsMost = 10.0;
// The ambience stays at least this far under every tune it plays beneath.
constexpr double kAmbienceBelowMusic = 3.0;
// Every tune, played at the default volumes, sits this far under the sounds of the player's moves.
constexpr double kMusicBelowActionLeast = 2.0;
constexpr double kMusicBelowActionMost = 6.0;

struct LoudnessRow
{
    std::string_view file;
    std::string_view purpose;
    Tier tier;
    double target;
};

constexpr LoudnessRow Row(std::string_view file, std::string_view purpose, Tier tier)
{
    return {file, purpose, tier, TierTarget(tier)};
}

// One row per sample of the game.
inline constexpr std::array kLoudnessTable{
    Row("levelover.ogg", "a level is won", Tier::Event),
    Row("gameover.ogg", "the time is up, the level is lost", Tier::Event),
    Row("stageup.ogg", "the next stage of a run begins", Tier::Event),
    Row("goldendoors.ogg", "a temple's golden doors open", Tier::Event),
    Row("templesolved.ogg", "a temple is solved", Tier::Event),

    Row("wind2.ogg", "a sweep over the board", Tier::Action),
    Row("wind3.ogg", "a whistling sweep over the board", Tier::Action),
    Row("whoosh2.ogg", "a gem uncovered", Tier::Action),
    Row("rock1.ogg", "a small tile shattered", Tier::Action),
    Row("rock2.ogg", "a heavy tile shattered", Tier::Action),
    Row("collapse3.ogg", "a finished line collapses", Tier::Action),
    Row("collapse4.ogg", "a finished line collapses, the other way", Tier::Action),
    Row("shards2.ogg", "a gem smashed by the hammer", Tier::Action),
    Row("glue1.ogg", "a smashed gem glued together", Tier::Action),
    Row("gemsflyup.ogg", "the found gems fly up to the counter", Tier::Action),
    Row("owl.ogg", "the owl marks a field", Tier::Action),
    Row("traptriggeredfinal.ogg", "a trap springs", Tier::Action),
    Row("ticktock.ogg", "the clock warns that time runs out", Tier::Action),
    Row("tutorial-error.ogg", "a wrong move in the tutorial", Tier::Action),
    Row("laugh.ogg", "the statue laughs", Tier::Action),
    Row("ape.ogg", "the effect volume's preview, a name refused", Tier::Action),

    Row("windclick.ogg", "a tile clicked", Tier::Interface),
    Row("pling.ogg", "a sparkle on the music's beat", Tier::Interface),
    Row("slider1.ogg", "the tool slider moves", Tier::Interface),
    Row("highlightbutton2.ogg", "a button pointed out", Tier::Interface),
    Row("appear2.ogg", "a line of text or a tally appears", Tier::Interface),
    Row("professor-appear.ogg", "the professor slides in", Tier::Interface),
    Row("professor-disappear.ogg", "the professor slides out", Tier::Interface),
    Row("countscore final.ogg", "the score counts up", Tier::Interface),
    Row("countscore final turbo.ogg", "the score counts up in a hurry", Tier::Interface),
    Row("countstage final.ogg", "a stage multiplier counted", Tier::Interface),
    Row("progressmeter.ogg", "the temple progress meter fills", Tier::Interface),
    Row("noseclick.ogg", "the statue's nose clicked", Tier::Interface),

    Row("gemparticles21.ogg", "sparkles of flying gems: bells", Tier::Ambience),
    Row("gemparticles22.ogg", "sparkles of flying gems: a shimmer", Tier::Ambience),
    Row("gemparticles23.ogg", "sparkles of flying gems: a trembling chime", Tier::Ambience),
    Row("temple glowing3.ogg", "the hum of a glowing temple", Tier::Ambience),
    Row("snore.ogg", "the statue asleep", Tier::Ambience),
    Row("plane.ogg", "the biplane flying over the map", Tier::Ambience),
    Row("jungle3.ogg", "the jungle around the temple map and the story", Tier::Ambience),
    Row("jungle5.ogg", "the jungle around the menus", Tier::Ambience),
};

// The row of a sample, or nullptr when the table has none.
inline const LoudnessRow* LoudnessOf(std::string_view file)
{
    const auto found = std::find_if(kLoudnessTable.begin(), kLoudnessTable.end(),
                                    [&](const LoudnessRow& row) { return row.file == file; });
    return found != kLoudnessTable.end() ? &*found : nullptr;
}

} // namespace soundgen
