/*
 * Looks up the elements of the front-end screens by their tags and gathers them in one struct per
 * screen, so that screen code works with named fields instead of strings. Each From function goes
 * through RequireElement, which takes the screen, the screen's name and the tag, and yields a
 * reference whose address is stored. The structs thus point into the screen and own nothing: they
 * must not be used after its elements are gone. Most functions fetch a fixed set; the story pages
 * choose theirs by page name.
 */
#include "game/screens/FrontEndElements.h"

#include "engine/resources/DIBBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "game/screens/ScreenElements.h"

namespace NoNo {

// The lookup without a type argument serves elements handled as plain blitters; the one with a
// type gives access to what that widget adds, here the progress bar.
TLoadingScreenElements TLoadingScreenElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TLoadingScreenElements elements;
    elements.startLogo = &RequireElement(screen, screenName, "logo-tq");
    elements.publisherLogo = &RequireElement(screen, screenName, "publisherlogo");
    elements.progress = &RequireElement<GFX::TProgressBar>(screen, screenName, "loadingprogressbar");
    return elements;
}

TMainMenuElements TMainMenuElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TMainMenuElements elements;
    elements.startLogo = &RequireElement(screen, screenName, "logo-tq");
    elements.menu = &RequireElement(screen, screenName, "mainmenu");
    elements.version = &RequireElement<GFX::TFontBlitter>(screen, screenName, "versionsnummer");
    elements.greeting = &RequireElement<GFX::TFontBlitter>(screen, screenName, "greeting");
    elements.choosePlayer = &RequireElement<GFX::TFontBlitter>(screen, screenName, "chooseplayer");
    elements.professor = &RequireElement(screen, screenName, "prof");
    // The strings are the tags of the screen's elements and need not resemble the field names. A
    // field can be renamed freely, but a string must change together with the screen.
    elements.professorPicture = &RequireElement(screen, screenName, "professordib");
    elements.professorBubble = &RequireElement(screen, screenName, "profbubble");
    elements.professorMessage = &RequireElement<GFX::TFontBlitter>(screen, screenName, "professormessage0");
    return elements;
}

TAddNewPlayerElements TAddNewPlayerElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TAddNewPlayerElements elements;
    elements.backgroundBlur = &RequireElement(screen, screenName, "backgroundblur");
    elements.cancel = &RequireElement(screen, screenName, "mr_cancel");
    elements.ok = &RequireElement(screen, screenName, "mr_ok");
    // The tag of the error text is a German word, like "rangbild" for the rank picture further
    // down; both have to stay as the screen spells them.
    elements.error = &RequireElement<GFX::TFontBlitter>(screen, screenName, "fehlermeldung");
    elements.nameField = &RequireElement<GFX::TEditBlitter>(screen, screenName, "namefield");
    return elements;
}

TRankingElements TRankingElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TRankingElements elements;
    elements.sameRankTitle = &RequireElement(screen, screenName, "sameranktitle");
    elements.newRankTitle = &RequireElement(screen, screenName, "newranktitle");
    elements.rankTitle = &RequireElement<GFX::TFontBlitter>(screen, screenName, "ranktitle");
    elements.imageCaption = &RequireElement<GFX::TFontBlitter>(screen, screenName, "imagecaption");
    elements.currentScore = &RequireElement<GFX::TLCDBlitter>(screen, screenName, "currentscore");
    elements.nextRankScore = &RequireElement<GFX::TLCDBlitter>(screen, screenName, "nextrankscore");
    elements.rankPicture = &RequireElement<GFX::TDIBBlitter>(screen, screenName, "rangbild");
    elements.nextRankAnnounce = &RequireElement(screen, screenName, "nextrankannounce");
    return elements;
}

TEndScreenElements TEndScreenElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TEndScreenElements elements;
    elements.text = &RequireElement<GFX::TFontBlitter>(screen, screenName, "text");
    elements.proceed = &RequireElement(screen, screenName, "continue");
    return elements;
}

TEngineTestElements TEngineTestElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TEngineTestElements elements;
    elements.list = &RequireElement<GFX::TListBoxBlitter>(screen, screenName, "testlist");
    elements.field = &RequireElement<GFX::TEditBlitter>(screen, screenName, "testedit");
    return elements;
}

THighScoreElements THighScoreElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    THighScoreElements elements;
    elements.marker = &RequireElement(screen, screenName, "ownscoremarker");
    elements.ownScore = &RequireElement<GFX::TFontBlitter>(screen, screenName, "ownscore");
    // The array's size sets how many rows are fetched, so enlarging it demands more elements of
    // the screen. Row numbers start at 0: the first row takes "name0", "score0" and "stage0".
    for (std::size_t row = 0; row < elements.rows.size(); ++row) {
        const std::string number = std::to_string(row);
        elements.rows[row] = {&RequireElement<GFX::TFontBlitter>(screen, screenName, "name" + number),
                              &RequireElement<GFX::TFontBlitter>(screen, screenName, "score" + number),
                              &RequireElement<GFX::TFontBlitter>(screen, screenName, "stage" + number)};
    }
    return elements;
}

// The page name does two jobs: it chooses which elements are looked up and is passed on as the
// screen name. A page fetches just what it is known to have, since requiring a speech bubble of
// "s170_comic" would ask for an element outside its set. For a page not named here nothing is
// looked up, and the fields keep what the struct gives them, so callers must check the page before
// using one.
TStoryPageElements TStoryPageElements::From(GFX::TCompositeBlitter& screen, const std::string& page)
{
    TStoryPageElements elements;
    if (page == "s160_comic_a" || page == "s160_comic_b")
        elements.speechBubble = &RequireElement(screen, page, "speechbubble");
    if (page == "s170_comic") {
        elements.scoreText = &RequireElement<GFX::TFontBlitter>(screen, page, "scoretext");
        elements.treasureMap = &RequireElement(screen, page, "treasuremap");
        elements.statueText = &RequireElement<GFX::TFontBlitter>(screen, page, "statuetext");
    }
    return elements;
}

} // namespace NoNo
