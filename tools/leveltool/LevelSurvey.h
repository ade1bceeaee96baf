#pragma once

// How hard the quest's levels are to reason out, and whether the set keeps its promises: every level
// solvable line by line, none given away by its first sweep, none a near copy of another, and the
// temples getting harder to the end.
//
// A sweep reasons over every row, then over every column, each line on its own from its hint and what
// is already known. The number of sweeps a level needs and the share of its fields the first sweep
// decides are what a player feels as difficulty: a solid silhouette falls in one or two sweeps at any
// size; thin shapes, several blocks a line and sparse boards make the reasoning go back and forth.

#include <string>
#include <vector>

namespace leveltool {

// Which fields of a board hold a gem, column by column (field (x, y) at x * height + y, as the game
// counts its fields). Colours do not matter to the reasoning: the hints count gems only.
struct GemPicture
{
    int width = 0;
    int height = 0;
    std::vector<bool> gems;

    bool Gem(int x, int y) const { return gems[std::size_t(x) * std::size_t(height) + std::size_t(y)]; }
    int CountGems() const;
};

// Reads rows of text, '#' a gem and anything else an empty field (for tests and small examples).
GemPicture PictureFromRows(const std::vector<std::string>& rows);

struct SweepFigures
{
    bool solved = false;        // every field follows from the hints, so the solution is the only one
    int sweeps = 0;             // full sweeps until every field was decided (or until one taught nothing)
    double firstSweepShare = 0; // share of the fields the first sweep decided
};

SweepFigures SweepLineByLine(const GemPicture& picture);

// How much of one picture another repeats: the fields where both hold a gem, as a share of the fields
// where either does. Pictures of different sizes share nothing.
double SharedGemShare(const GemPicture& a, const GemPicture& b);

struct NamedPicture
{
    std::string name;
    GemPicture picture;
};

struct SurveyedLevel
{
    std::string name;
    int temple = 0; // from 0
    int width = 0;
    int height = 0;
    double density = 0; // share of the fields that hold a gem
    SweepFigures sweep;
    double nearestShare = 0; // the largest shared gem share with any other level of the set
    std::string nearestName; // that level (empty when no level has the same size)
};

struct SurveyedTemple
{
    double meanSweeps = 0;
    int mostSweeps = 0;
    double meanFirstSweepShare = 0;
    double meanDensity = 0;
    int smallest = 0; // the shorter and the longer side of its boards, over all its levels
    int largest = 0;
};

struct Survey
{
    std::vector<SurveyedLevel> levels;
    std::vector<SurveyedTemple> temples;
};

// The levels in playing order; each run of levelsPerTemple levels is a temple (the last may be short).
Survey SurveyLevels(const std::vector<NamedPicture>& levels, int levelsPerTemple);

struct SurveyBounds
{
    // A level whose first sweep decides more than this is a colouring exercise, not a puzzle: a tenth
    // of the board at least must wait for what the crossing lines teach.
    double maxFirstSweepShare = 0.9;
    // This holds for the first temple's boards of 5 to 8 fields a side too: a small picture with a
    // notch, a gap or a thin stem leaves a few fields for the crossing lines to settle.
    // Two levels of one size sharing more than this play alike, whatever their subjects: three in four
    // of their gems on the same fields. Two round fruits of one size reach 0.7 through their outline
    // alone while their lines still differ; the pairs above 0.75 were one picture twice.
    double maxSharedGemShare = 0.75;
    // A temple's hardest level takes at most twice the temple's mean sweeps: a level far beyond its
    // neighbours is a wall, not a step, and the last level is the quest's finale, not an outlier.
    double maxHardestOverMean = 2.0;
    // Every temple takes more sweeps on average than the one before: a player moving on to the next
    // temple never finds it easier than the last. The share of the first sweep may ease off by this
    // much, as a bold silhouette among thin ones moves it more than it moves the sweeps.
    double firstSweepTolerance = 0.03;
    // The last temples, each harder than every temple before them in both measures.
    int hardestTemples = 3;
};

// Every breach of the bounds, one sentence each; empty when the set keeps them all.
std::vector<std::string> FindBreaches(const Survey& survey, const SurveyBounds& bounds);

// The survey as a text table: one line a level, then the temples' means.
std::string FormatSurvey(const Survey& survey);

} // namespace leveltool
