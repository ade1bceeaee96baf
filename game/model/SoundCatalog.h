#pragma once

#include <array>
#include <string_view>

// Every sample and music module the game plays, by the file name the code asks the sound player for
// (spaces and all). The sound generator and the module writer make exactly these files, and the
// sound tests hold the built data to this list both ways: nothing missing, nothing unused.
namespace NoNo::SoundCatalog {

struct SampleName
{
    std::string_view file;
    // Started with the loop flag somewhere: the end must run into the start without a click.
    bool looping;
};

inline constexpr std::array kSamples{
    // Board: tile clicks, uncovered gems, shattered tiles, collapsing lines.
    SampleName{"windclick.ogg", false},
    SampleName{"wind2.ogg", false},
    SampleName{"wind3.ogg", false},
    SampleName{"whoosh2.ogg", false},
    SampleName{"rock1.ogg", false},
    SampleName{"rock2.ogg", false},
    SampleName{"collapse3.ogg", false},
    SampleName{"collapse4.ogg", false},
    // Gems: the find, the hammer, the glue, the counter flying up and its sparkles.
    SampleName{"pling.ogg", false},
    SampleName{"shards2.ogg", false},
    SampleName{"glue1.ogg", false},
    SampleName{"gemsflyup.ogg", false},
    SampleName{"gemparticles21.ogg", true},
    SampleName{"gemparticles22.ogg", true},
    SampleName{"gemparticles23.ogg", true},
    // Game play: tools, hints, traps, the clock, the end of a level.
    SampleName{"slider1.ogg", false},
    SampleName{"highlightbutton2.ogg", false},
    SampleName{"appear2.ogg", false},
    SampleName{"owl.ogg", false},
    SampleName{"traptriggeredfinal.ogg", false},
    SampleName{"ticktock.ogg", true},
    SampleName{"levelover.ogg", false},
    SampleName{"gameover.ogg", false},
    SampleName{"stageup.ogg", false},
    SampleName{"tutorial-error.ogg", false},
    // The professor.
    SampleName{"professor-appear.ogg", false},
    SampleName{"professor-disappear.ogg", false},
    // Tallies at the end of a level or run.
    SampleName{"countscore final.ogg", false},
    SampleName{"countscore final turbo.ogg", false},
    SampleName{"countstage final.ogg", false},
    SampleName{"progressmeter.ogg", false},
    // Temple map: the glowing temple, the golden doors, the solved temple, the statue, the biplane.
    SampleName{"temple glowing3.ogg", true},
    SampleName{"goldendoors.ogg", false},
    SampleName{"templesolved.ogg", false},
    SampleName{"laugh.ogg", false},
    SampleName{"snore.ogg", false},
    SampleName{"noseclick.ogg", false},
    SampleName{"plane.ogg", true},
    // Menus: the jungle around them and the volume preview.
    SampleName{"jungle3.ogg", true},
    SampleName{"jungle5.ogg", true},
    SampleName{"ape.ogg", false},
};

// Every module keeps a steady tempo at six ticks a row, so a beat of four rows lasts 60000 / tempo ms,
// which is what the sound player's sync time assumes.
inline constexpr std::array<std::string_view, 5> kModules{
    "welcome.mo3",         // the menus, and every other game tune
    "Land Of Fantasy.mo3", // the first game tune and every other one after it
    "win3.mo3",            // a level is complete
    "story.mo3",           // the story pages
    "wingame.mo3",         // the end of the game
};

// The beat the music's sync points fall on, in rows: what the code passes as the sync length.
inline constexpr int kSyncRows = 4;
inline constexpr int kTicksPerRow = 6;

} // namespace NoNo::SoundCatalog
