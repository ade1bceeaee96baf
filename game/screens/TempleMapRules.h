#pragma once

// The temple map's decisions, kept apart from the screen so that they read as tables: which temple
// shows how in each entry mode, what the pedestal panel says each second, what flies across the sky
// and which dialog follows a lost level.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/model/ProfileState.h"

namespace NoNo {

constexpr int32_t kTempleCount = 15;
constexpr int32_t kTempleHidden = 1;
constexpr int32_t kTempleCurrent = 2;
constexpr int32_t kTempleRenovated = 3;

// Entry modes of the temple map.
constexpr int32_t kTempleVisit = 0;
constexpr int32_t kTempleFirstVisit = 1;
constexpr int32_t kTempleCompleted = 2;
constexpr int32_t kTempleLostTime = 3;
constexpr int32_t kTempleLostGlue = 4;
constexpr int32_t kTempleLostCursedTiles = 5;
constexpr int32_t kTempleBackFromTutorial = 6;

// The temple the profile plays in: (levels solved mod 1000) / 14, at most 14.
int32_t CurrentTempleOf(const TProfileState& profile);

// The entry mode the map really shows. Later cycles always get the plain map; after the first
// twenty levels a lost level no longer suggests the tutorial for time or glue. A completion entry
// while the player still stands in the first temple has no completed temple to celebrate and
// becomes a plain visit.
int32_t ResetTempleEntryMode(int32_t mode, const TProfileState& profile);

struct TTempleMapPlan
{
    std::array<int32_t, kTempleCount> states{};
    bool clickEnabled = true;
    bool showCaptions = false;
    // The temple whose name the caption names (-1 for none).
    int32_t captionTemple = -1;
};

// The temples as the map is built, for a mode already reset. `templeEnd`: the player stands at a
// temple's end level that has not been marked yet.
TTempleMapPlan PlanTempleMap(int32_t mode, const TProfileState& profile, bool templeEnd, bool clickEnabledBefore);

// The temple that glows, and how many small glows circle it (the levels completed in it).
int32_t GlowingTempleOf(const TProfileState& profile, bool templeEnd);
int32_t SmallGlowCountOf(const TProfileState& profile, bool templeEnd);
// Where small glow j starts on its circle, in whole degrees.
int32_t SmallGlowOffsetDegrees(int32_t j);

enum class TFlyingObject
{
    Biplane,
    Balloon,
    Nothing
};
// What the launch with the running number `launch` (0 for the first of the run) sends.
TFlyingObject FlyingObjectOfLaunch(int32_t launch);
// The banner caption animation of the flight with the running number `flight`.
std::string BannerCaptionAnimation(const std::string& languageCode, int32_t flight);

// What the panel needs from outside: texts through the catalog, the temple names, the rank titles
// and the score with its digit groups.
struct TPanelSources
{
    std::function<std::string(const std::string&)> translate;
    std::function<std::string(int32_t)> templeName;
    std::function<std::string(int32_t)> rankTitle;
    std::function<std::string(uint32_t)> groupedNumber;
};

struct TPanelStep
{
    bool changes = false; // the labels cross-fade
    bool hasText = false; // a new text goes into the hidden label
    std::string text;
    int32_t nextCounter = 0;
};

// The panel's text at its start.
std::string PanelScoreText(const TProfileState& profile, const TPanelSources& sources);
// One second of the panel with the counter as it stands before the tick.
TPanelStep PanelTick(int32_t counter, const TProfileState& profile, bool templeEnd, const TPanelSources& sources);
constexpr int32_t kPanelStartCounter = 8;

// Every text the map looks up in the catalog (for the catalogs' check).
std::vector<std::string> TempleMapCatalogTexts();

// The untranslated message of the after-failure dialog of a mode (3 to 5); empty for the others.
std::string FailureMessageOfMode(int32_t mode);

} // namespace NoNo
