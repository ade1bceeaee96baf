/*
 * Declares, for each of the front end's screens, a struct of pointers to the elements the code
 * works with. A static From takes the built screen and returns the struct by value, so copying one
 * copies only the pointers and never an element. The pointers start as null and are valid only
 * while the screen they came from exists. Where a struct has kScreen, that name is From's default;
 * the story page struct has none and needs its page named.
 */
#pragma once

#include <array>
#include <string>

#include "game/model/HighScore.h"

namespace GFX {
// Only pointers and references to these types appear here, so forward declarations are enough.
// Code that calls a member through one of the pointers must include that class's own header.
class TBlitter;
class TCompositeBlitter;
class TDIBBlitter;
class TEditBlitter;
class TFontBlitter;
class TLCDBlitter;
class TListBoxBlitter;
class TProgressBar;
} // namespace GFX

namespace NoNo {

// The tagged elements of the front end's screens, each looked up once when its screen is built
// (ScreenElements.h). They belong to the screen: a screen built anew fills its struct anew.

struct TLoadingScreenElements
{
    // Used as the default argument of From, which builds a std::string from it on each call that
    // leaves the name out.
    static constexpr const char* kScreen = "s0_loadingscreen";

    GFX::TBlitter* startLogo = nullptr;
    GFX::TBlitter* publisherLogo = nullptr;
    GFX::TProgressBar* progress = nullptr;

    static TLoadingScreenElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct TMainMenuElements
{
    static constexpr const char* kScreen = "s3_mainmenu";

    GFX::TBlitter* startLogo = nullptr;
    GFX::TBlitter* menu = nullptr;
    GFX::TFontBlitter* version = nullptr;
    GFX::TFontBlitter* greeting = nullptr;
    GFX::TFontBlitter* choosePlayer = nullptr;
    GFX::TBlitter* professor = nullptr;
    GFX::TBlitter* professorPicture = nullptr;
    GFX::TBlitter* professorBubble = nullptr;
    GFX::TFontBlitter* professorMessage = nullptr;

    static TMainMenuElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct TAddNewPlayerElements
{
    static constexpr const char* kScreen = "s4_addnewplayer";

    GFX::TBlitter* backgroundBlur = nullptr;
    GFX::TBlitter* cancel = nullptr;
    GFX::TBlitter* ok = nullptr;
    GFX::TFontBlitter* error = nullptr;
    GFX::TEditBlitter* nameField = nullptr;

    static TAddNewPlayerElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct TRankingElements
{
    // Begins with a capital S, unlike the other screen names here; a plain string comparison tells
    // the two spellings apart.
    static constexpr const char* kScreen = "S90_ranking";

    GFX::TBlitter* sameRankTitle = nullptr;
    GFX::TBlitter* newRankTitle = nullptr;
    GFX::TFontBlitter* rankTitle = nullptr;
    GFX::TFontBlitter* imageCaption = nullptr;
    GFX::TLCDBlitter* currentScore = nullptr;
    GFX::TLCDBlitter* nextRankScore = nullptr;
    GFX::TDIBBlitter* rankPicture = nullptr;
    GFX::TBlitter* nextRankAnnounce = nullptr;

    static TRankingElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct TEndScreenElements
{
    static constexpr const char* kScreen = "s95_endscreen";

    GFX::TFontBlitter* text = nullptr;
    GFX::TBlitter* proceed = nullptr;

    static TEndScreenElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct TEngineTestElements
{
    static constexpr const char* kScreen = "s0_test";

    GFX::TListBoxBlitter* list = nullptr;
    GFX::TEditBlitter* field = nullptr;

    static TEngineTestElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

struct THighScoreElements
{
    static constexpr const char* kScreen = "s71_highscores";

    // One line of the table; the three pointers at one index of rows belong together.
    struct TRow
    {
        GFX::TFontBlitter* name = nullptr;
        GFX::TFontBlitter* score = nullptr;
        GFX::TFontBlitter* stage = nullptr;
    };
    // Points at the player's own new entry.
    GFX::TBlitter* marker = nullptr;
    // The player's score when it earns no place.
    GFX::TFontBlitter* ownScore = nullptr;
    // The length comes from kHighScoreRows in HighScore.h, so the struct follows the model's table
    // when that constant changes. The braces leave each row's pointers null.
    std::array<TRow, kHighScoreRows> rows{};

    static THighScoreElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

// A story page's elements: only the pages that change something on themselves have any.
struct TStoryPageElements
{
    GFX::TBlitter* speechBubble = nullptr;
    GFX::TFontBlitter* scoreText = nullptr;
    GFX::TBlitter* treasureMap = nullptr;
    GFX::TFontBlitter* statueText = nullptr;

    // No default name, because the one struct serves several pages.
    static TStoryPageElements From(GFX::TCompositeBlitter& screen, const std::string& page);
};

} // namespace NoNo
