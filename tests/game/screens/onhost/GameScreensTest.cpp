// The game's own screen script with the pictures and fonts the build generates: every screen builds
// at each of the three screen scales with its tags, nothing of it lies off the screen, and on the
// real game host a message box over the engine test screen reports its button.
//
// With MARROWDALE_SCREENSHOT_DIR set, the tests also save what the screen shows as PNG files there
// (tools/screenshots.sh), to look at the screens.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <FreeImage.h>
#include <SDL/SDL.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/AlphaDIBRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/TextLayout.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/S600_Betatest.h"
#include "game/screens/S6_PlayerSelection.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueRules.h"
#include "game/screens/T1001_BoardEffects.h"
#include "game/screens/TJungleScreenBase.h"
#include "game/screens/TempleScreenPlaces.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/engine/menus/ScriptedScreens.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/KeyPressEvent.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::Contains;
using menutest::SaveScreenshot;
using menutest::TScaledSurfaceFactory;

// The slash is joined to the macro at compile time, so the macro must be a string literal. File
// names are appended directly behind it.
const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kResourceScripts[] = {
    "resources-loadingwindow.krc", "fonts.krc",           "resources-processed.krc", "development-only.krc",
    "resources-frontend.krc",      "board-particles.krc", "game-screen.krc",         "resources-pages.krc",
    "resources-temple.krc",        "leveleditor.krc",     "editorfonts.krc"};
// On the design size of 1024 x 768 these give 1024 x 768, 800 x 600 and 640 x 480. All three are
// exact binary fractions, so comparing a scale with 1.0f is reliable. The full size has to stay
// first, because the font test measures its reference widths there.
const float kScales[] = {1.0f, 0.78125f, 0.625f};

// Long enough to need several lines in a message box, so it serves wherever wrapping is checked or
// pictured.
const std::string kLongMessage = "The temple gate will close behind you. Your progress on this level is kept, "
                                 "and you can come back to it from the temple map at any time.";

struct ScreenCase
{
    const char* id;
    // The tags a screen must offer to the code that looks its items up. An empty list still checks
    // that the screen can be built.
    std::vector<std::string> tags;
};

// The ids must match the ones in the screen script exactly, since the first test compares the two
// sets. A screen added to the script, renamed or removed there needs the same change here.
const ScreenCase kScreens[] = {
    {"s0_test",
     {"heading", "lcdtester", "g1", "g2", "g3", "testbutton", "testcheck", "testslider", "testprogress", "testedit",
      "testlist", "testtip"}},
    {"500_messsageboxokcancel", {"backgroundblur", "title", "message", "mr_ok", "mr_cancel", "boxpanel"}},
    {"501_messsageboxok", {"backgroundblur", "title", "message", "mr_ok", "boxpanel"}},
    {"502_messsageboxyesno", {"backgroundblur", "title", "message", "mr_yes", "mr_no", "boxpanel"}},
    {"503_messsageboxchoice", {"backgroundblur", "title", "message", "mr_choice1", "mr_choice2", "boxpanel"}},
    {"504_messsageboxoklarge", {"backgroundblur", "title", "message", "mr_ok", "boxpanel"}},
    {"s499_paramtweaker", {"slider", "paraminfo"}},
    {"s0_loadingscreen", {"logo-tq", "publisherlogo", "logo-en", "logo-de", "loadingprogressbar"}},
    {"s3_mainmenu",
     {"mainmenu", "logo-tq", "logo-en", "logo-de", "versionsnummer", "greeting", "chooseplayer", "prof", "professordib",
      "profbubble", "professormessage0", "animatedsky", "quest", "tutorial", "arcade", "profile", "options", "credits",
      "quit"}},
    {"s4_addnewplayer", {"namefield", "fehlermeldung", "backgroundblur", "mr_ok"}},
    {"s6_playerselection", {"accounts", "mr_ok", "add", "delete", "backgroundblur"}},
    {"s2_options", {"fullscreen", "music", "sfx", "rightmousebutton", "mr_ok", "backgroundblur"}},
    {"s110_shutdownscreen", {"shutdown-vantorel1", "shutdown-vantorel2"}},
    {"s400_splashscreen", {}},
    {"s41_game_in_progress",
     {"jewels",
      "hintblockhighlights",
      "tooltip0",
      "tooltip1",
      "tooltip2",
      "glue4-0",
      "glue4-1",
      "glue4-2",
      "glue4-3",
      "glue3-0",
      "glue3-1",
      "glue3-2",
      "jumptolevel",
      "skip",
      "skip10",
      "levelcounter",
      "ratecounter",
      "mistakescounter",
      "slidertop",
      "scorelcd",
      "carving",
      "leveldimensions",
      "hintsleft",
      "hintbutton",
      "hand",
      "hammer",
      "toolslider",
      "menu",
      "timelcd",
      "comboinfo",
      "timelapse-hintergrund",
      "timelapse-vordergrund",
      "timelapse-fenstergluehen",
      "timelapse-wolken",
      "sun",
      "doorcomposite",
      "augengluehen-wasserspeier",
      "zunge",
      "kiefer",
      "zaehne",
      "augengluehen-zaehnemann",
      "schmetterling1",
      "schmetterling2",
      "schmetterling3",
      "blitze"}},
    {"s62_s41complete",
     {"tilessolvedlcd", "timeleftlcd", "glueleftlcd", "perfectgamelcd", "finalscorelcd", "tilessolvedlabel",
      "timeleftlabel", "glueleftlabel", "perfectgamelabel", "finalscorelabel", "levelcompletelabel", "highscore",
      "templeprogress-bonuslevel", "templeprogress-meter", "templeprogress-plant3", "templeprogress", "additionabort",
      "showrank"}},
    {"s70_professor",
     {"professorcomposite", "professordib", "profspeechbubble0", "profspeechbubble1", "profspeechbubble2",
      "professormessage0", "professormessage1", "professormessage2", "professorbutton", "hintclose0", "hintclose1",
      "hintclose2"}},
    {"s75_maingamemenu",
     {"sfx", "music", "rightmousebutton", "mr_continue", "mr_abort", "mr_quit_mainmenu", "mr_quit", "backgroundblur"}},
    {"s77_collapsemenu",
     {"sfx", "music", "rightmousebutton", "mr_continue", "mr_abort_collapse", "mr_quit_mainmenu_collapse",
      "mr_quit_collapse", "backgroundblur"}},
    {"s78_bonuslevelmenu",
     {"sfx", "music", "rightmousebutton", "mr_continue", "mr_abort_collapse", "mr_quit_mainmenu_collapse",
      "mr_quit_collapse", "backgroundblur"}},
    {"s60_break", {"backgroundblur", "boxpanel"}},
    {"t1001_boardeffects", {"gallery"}},
    // The pages between the levels.
    {"s71_highscores",
     {"jewels", "ownscore", "ownscoremarker", "mr_newgame", "mr_mainmenu", "animatedsky", "name0",  "name1",
      "name2",  "name3",    "name4",          "name5",      "name6",       "name7",       "name8",  "name9",
      "score0", "score1",   "score2",         "score3",     "score4",      "score5",      "score6", "score7",
      "score8", "score9",   "stage0",         "stage1",     "stage2",      "stage3",      "stage4", "stage5",
      "stage6", "stage7",   "stage8",         "stage9"}},
    {"S90_ranking",
     {"newranktitle", "sameranktitle", "ranktitle", "imagecaption", "currentscore", "nextrankscore", "nextrankannounce",
      "rangbild", "next"}},
    {"s150_comic_a", {"next"}},
    {"s150_comic_b", {"next"}},
    {"s160_comic_a", {"speechbubble", "next"}},
    {"s160_comic_b", {"speechbubble", "next"}},
    {"s160_comic_c", {"next"}},
    {"s160_comic_d", {"next"}},
    {"s165_story", {"next"}},
    {"s170_comic", {"treasuremap", "scoretext", "statuetext", "next"}},
    {"s86_endlosmodus", {"next"}},
    {"s87_bonuslevel", {"next"}},
    {"s80_overlapping", {"next"}},
    {"s81_gegenstaende", {"next"}},
    {"s82_farben", {"next"}},
    {"s83_durchziehen", {"next"}},
    {"s84_maus", {"next"}},
    {"s85_gap", {"next"}},
    {"s95_endscreen", {"text", "continue"}},
    {"200_credits", {"animatedsky"}},
    {"s600_betatest", {"betapanel", "betatext", "takesurvey", "quit"}},
    {"s5_tempelauswahlscreen",
     {"templecursor",
      "bigheadsockel1",
      "bigheadsockel2",
      "tempel0",
      "tempel-renoviert-14",
      "tempel-selection-7",
      "plane",
      "banner",
      "banner-caption-0",
      "balloon",
      "fern",
      "play",
      "menu",
      "tempel-selection-click",
      "mouth",
      "lefteye",
      "righteye",
      "pupil-left",
      "pupil-right",
      "nose-button",
      "statuebubble",
      "statuetext"}},
    {"s13_tutorial", {"manual", "next", "tools", "hand", "hammer", "skip", "step", "menu"}},
    {"s13_tutorial_hint", {"hint", "hintclose", "hintpanel"}},
    {"s13_tutorial_hint_above", {"hint", "hintclose", "hintpanel"}},
    {"s76_tutorialmenu", {"music", "sfx", "mr_resume", "mr_restart", "mr_abort", "menupanel"}},
    {"s32_leveleditor",
     {"solve", "tolerance", "puzzleid", "puzzlename", "rowsinpected", "assumptionsmade", "new", "load", "save", "play",
      "next_puzzle", "prev_puzzle", "reload", "brush_0", "add_row_top", "delete_row_right"}},
    {"s33_leveleditor_createnewscreen", {"widthedit", "heightedit", "mr_ok", "mr_cancel", "backgroundblur"}},
};

// The front end's dialogs are boxes over the screen below: centred like the message boxes.
bool IsBox(const std::string& id)
{
    // rfind with position 0 can match at the very start alone, so it works as a "starts with"
    // test. "500_messsageboxokcancel" is a box by its prefix, while "s5_tempelauswahlscreen"
    // starts with "s" and is not. A new dialog without the prefix has to be added by name, or the
    // test would measure it as a full screen.
    return id.rfind("50", 0) == 0 || id == "s4_addnewplayer" || id == "s6_playerselection" || id == "s2_options" ||
           id == "s75_maingamemenu" || id == "s77_collapsemenu" || id == "s78_bonuslevelmenu" || id == "s60_break" ||
           id == "s33_leveleditor_createnewscreen";
}

// The ids of every screen the script holds.
std::set<std::string> ScriptScreenIds()
{
    std::set<std::string> ids;
    TiXmlDocument document;
    // A script that cannot be loaded gives an empty set. The comparison with the covered screens
    // then fails, so a wrong data folder cannot pass unnoticed.
    if (!document.LoadFile(kDataFolder + GFX::TScreenFactory::kScriptName))
        return ids;
    // Walks the direct "screen" children of the root. Elements without an id are skipped, and an
    // id that occurs twice counts once because the result is a set.
    for (const TiXmlElement* screen = document.RootElement()->FirstChildElement("screen"); screen != nullptr;
         screen = screen->NextSiblingElement("screen"))
        if (const char* id = screen->Attribute("id"))
            ids.insert(id);
    return ids;
}

// The generated resource scripts and the screen script on a plain blitter tree of one scale.
class GameScreensAtScaleTest : public ::testing::Test, protected menutest::TScriptedScreens
{
protected:
    void TearDown() override { Release(); }

    // Starts one scale from a known point. The tests call it at the top of their scale loops, and
    // surface, root, screens and manager are used after it; pointers to blitters of an earlier
    // scale must not be carried over.
    void LoadAt(float scale)
    {
        m_now = 1000;
        LoadScripts(kDataFolder, std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)),
                    scale);
        // Forgets the boxes recorded up to here, those of an earlier scale or of loading included,
        // so a later check sees just what building the screens reported.
        boxes.Clear();
    }

    // Centres a box's screen on the surface, as a modal state does.
    void Centre(GFX::TCompositeBlitter& box)
    {
        // The rectangle is known only after the box has been advanced, so this comes before
        // reading it. The box is expected to stand at position 0, which makes the rectangle's
        // origin the offset of its contents. With origin (100, 50) and size 400 x 300 on 1024 x
        // 768 the position becomes 512 - 200 - 100 = 212 and 384 - 150 - 50 = 184, and the left
        // edge ends at 312, as far from the left as from the right.
        box.AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyRect rect = box.GetCurrentRect();
        box.SetPosition(GFX::TMyPoint(surface->GetWidth() / 2 - rect.width / 2 - rect.origin.x,
                                      surface->GetHeight() / 2 - rect.height / 2 - rect.origin.y));
        // Moves the children's rectangles along with the new position. Without it a caller would
        // measure them where they stood before the centring.
        box.AdvanceTo(GFX::TMyTime::Now(), false);
    }

    // The size the pictures of the loaded scale are named by.
    std::string Suffix() const
    {
        // Yields for example "1024x768" at full scale, which keeps the pictures of the three sizes
        // from overwriting one another.
        return std::to_string(surface->GetWidth()) + "x" + std::to_string(surface->GetHeight());
    }

    // Two frames drawn, then the picture saved under the name and the size.
    void Picture(const std::string& name)
    {
        Frame();
        Frame();
        SaveScreenshot(*surface, name + "-" + Suffix());
    }

    // A fatal assertion leaves just this helper, not the test that called it. After a missing tag
    // the test therefore goes on with the old text and is reported as failed at its end.
    static void SetText(GFX::TCompositeBlitter& screen, const std::string& tag, const std::string& text)
    {
        auto* label = dynamic_cast<GFX::TFontBlitter*>(screen.FindByTag(tag));
        ASSERT_NE(label, nullptr) << tag;
        label->SetText(text);
    }

    // A box's screen over what stands, filled in, centred as a modal state centres it, pictured (under
    // its id unless named) and taken away again.
    void PictureOfBox(const char* id, int32_t depth, const std::function<void(GFX::TCompositeBlitter&)>& fill = {},
                      const std::string& name = {})
    {
        // Builds the box, lets the caller fill it and centres it afterwards, so the centring
        // measures the final texts. The box is removed again at the end, which lets the next box
        // be pictured over the same screen below. An empty fill is allowed and skipped, and an
        // empty name falls back to the id.
        GFX::TCompositeBlitter* box = screens->CreateScreen(id, *root, depth, true);
        ASSERT_NE(box, nullptr) << id;
        if (fill)
            fill(*box);
        Centre(*box);
        Picture(name.empty() ? id : name);
        box->GetParent()->RemoveChild(box);
    }

    // Must stay declared before the two members that follow, because their initialisers ask it for
    // its path. Members are destroyed in reverse order, so the cache and the environment setting
    // go before the folder does.
    testsupport::TempFolder folder{"gamescreens"};
    // Points the cache location at the test's own folder for the life of the fixture, so the
    // user's cache folder is not the one in use.
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache"};
    testsupport::TRecordedMessageBoxes boxes;

private:
};

// Checks the table and the script against each other first, then builds each screen alone at each
// scale and measures it. Layout mistakes tend to show at one size and not at another, which is why
// the measuring is repeated for all three.
TEST_F(GameScreensAtScaleTest, EveryScreenBuildsWithItsTagsAndStaysOnTheScreen)
{
    std::set<std::string> covered;
    for (const ScreenCase& screen : kScreens)
        covered.insert(screen.id);
    // Works in both directions: a script screen without a row in kScreens fails, and so does a row
    // whose screen the script no longer holds.
    EXPECT_EQ(ScriptScreenIds(), covered);

    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        const GFX::TMyRect screenRect(0, 0, surface->GetWidth(), surface->GetHeight());
        // Counts down by one per screen, so no two screens of a scale are created at the same
        // depth.
        int32_t depth = 20000;
        for (const ScreenCase& screen : kScreens) {
            SCOPED_TRACE(screen.id);
            GFX::TCompositeBlitter* built = screens->CreateScreen(screen.id, *root, depth--);
            ASSERT_NE(built, nullptr);
            // The text behind << is evaluated when the check has failed, and then there is a box
            // to take the front of. With no box shown, front() is not called.
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text;
            for (const std::string& tag : screen.tags)
                EXPECT_NE(built->FindByTag(tag), nullptr) << tag;
            // The message boxes ("500_…" to "503_…") are centred and hold a message.
            const bool box = IsBox(screen.id);
            // Either branch advances the screen, which the rectangles below depend on. A box is
            // also moved to the middle first, because its script position is not where a player
            // sees it.
            if (box)
                Centre(*built);
            else
                built->AdvanceTo(GFX::TMyTime::Now(), false);
            // Every item of the test screen, and the tablet of a box with its texts and buttons,
            // lies wholly on the smallest screen too.
            for (std::size_t i = 0; i < built->GetChildCount(); ++i) {
                // Looks at the direct children alone; what lies deeper counts through the
                // rectangle of its parent. In a box the children tagged "-1" and "backgroundblur"
                // are left out and may reach past the edges, while in a full screen they are
                // measured like the rest.
                GFX::TBlitter& child = *built->GetChild(i);
                if (box && (child.GetTag() == "-1" || child.GetTag() == "backgroundblur"))
                    continue;
                EXPECT_TRUE(Contains(screenRect, child.GetCurrentRect())) << child.GetTag();
            }
            // Dialogs without a "message" item, such as the options, skip this part. The others
            // get a text far longer than a usual one, to show that the wrapping holds at the
            // smallest size as well.
            if (box && built->FindByTag("message") != nullptr) {
                // A long message wraps inside the tablet's recess.
                auto* message = dynamic_cast<GFX::TFontBlitter*>(built->FindByTag("message"));
                ASSERT_NE(message, nullptr);
                message->SetText(kLongMessage);
                // The text has just changed, so the box must be advanced again before the
                // message's rectangle is read; otherwise the old text would be measured.
                built->AdvanceTo(GFX::TMyTime::Now(), false);
                EXPECT_TRUE(Contains(built->FindByTag("boxpanel")->GetCurrentRect(), message->GetCurrentRect()));
            }
            // Takes the screen out of its parent and then clears away what is obsolete. The
            // pointer must not be used after this, and the next screen starts on an empty root.
            built->GetParent()->RemoveChild(built);
            GFX::TBlitter::DeleteObsoleteBlitters();
        }
    }
}

// Draws the engine's test screen filled the way its own state fills it, then two kinds of message
// box over it, and checks that the list holds its rows inside its frame.
TEST_F(GameScreensAtScaleTest, TheTestScreenAndABoxOverItAreDrawnAtEveryScale)
{
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        GFX::TCompositeBlitter* test = screens->CreateScreen("s0_test", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(test, nullptr);
        // FillScreen is static and takes the screen as its argument, so the test gets the contents
        // without running the state on a host.
        NoNo::TEngineTestScreen::FillScreen(*test);
        auto* list = dynamic_cast<GFX::TListBoxBlitter*>(test->FindByTag("testlist"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetRows(), NoNo::TEngineTestScreen::GetListRows());
        // The rows fit the list's frame.
        list->AdvanceTo(GFX::TMyTime::Now(), false);
        EXPECT_TRUE(Contains(list->GetBackground().GetCurrentRect(), list->GetTextBlitter().GetCurrentRect()));
        Picture("s0_test");

        // One less than the test screen's depth puts the box in front of it, and the second box
        // gets one less again. Each box is gone before the next is built, so the pictures show one
        // box at a time.
        PictureOfBox(
            "500_messsageboxokcancel", GFX::kInitialScreenDepth - 1,
            [](GFX::TCompositeBlitter& box) {
                SetText(box, "title", "Leave the temple?");
                SetText(box, "message", kLongMessage);
            },
            "messagebox");
        // Sets just the message here; the title stays as the script has it. The choice box gets a
        // picture name of its own in place of its id.
        PictureOfBox(
            "503_messsageboxchoice", GFX::kInitialScreenDepth - 2,
            [](GFX::TCompositeBlitter& box) { SetText(box, "message", "Which way do you take through the ruins?"); },
            "choicebox");
    }
}

// The front end's screens as a player sees them, at every scale: the loading window, the main menu
// over the jungle with its clouds, the three dialogs over it and the farewell picture.
TEST_F(GameScreensAtScaleTest, TheFrontEndScreensAreDrawnAtEveryScale)
{
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);

        GFX::TCompositeBlitter* loading = screens->CreateScreen("s0_loadingscreen", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(loading, nullptr);
        // Of the four logos "logo-en" alone stays, so the picture shows the screen in one variant
        // and not all the logos on top of each other.
        for (const char* tag : {"logo-tq", "publisherlogo", "logo-de"})
            loading->FindByTag(tag)->MarkObsolete();
        auto* bar = dynamic_cast<GFX::TProgressBar*>(loading->FindByTag("loadingprogressbar"));
        ASSERT_NE(bar, nullptr);
        // 700 of 1183 leaves the bar at about 59 percent, so the picture shows both its filled and
        // its empty part.
        bar->SetMaximum(1183);
        bar->SetValue(700);
        Picture("s0_loadingscreen");
        loading->GetParent()->RemoveChild(loading);

        GFX::TCompositeBlitter* menu = screens->CreateScreen("s3_mainmenu", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(menu, nullptr);
        // As on the loading screen, the logo variants not wanted are dropped and "logo-en" stays.
        for (const char* tag : {"logo-tq", "logo-de"})
            menu->FindByTag(tag)->MarkObsolete();
        SetText(*menu, "versionsnummer", "Version 1.402");
        SetText(*menu, "greeting", "Welcome to Marrowdale, Ottilie!");
        SetText(*menu, "chooseplayer", "Click here if you are not Ottilie");
        SetText(*menu, "professormessage0", "Glad to have you back on our expedition, Ottilie!");
        menu->FindByTag("profbubble")->Show(0);
        // The clouds where they stand a few seconds into their drift.
        auto* sky = dynamic_cast<GFX::TCompositeBlitter*>(menu->FindByTag("animatedsky"));
        ASSERT_NE(sky, nullptr);
        for (const NoNo::TJungleScreenBase::TCloudLayer& layer : NoNo::TJungleScreenBase::kCloudLayers) {
            // A layer that starts left begins one screen width outside the picture, the others at
            // its left edge, and both are moved in by a fifth of the width. At 1024 pixels that
            // fifth is 204, so the two places are -820 and 204.
            const int32_t x = (layer.startsLeft ? -surface->GetWidth() : 0) + surface->GetWidth() / 5;
            // The new blitter is handed to its parent sky in the constructor; the test keeps no
            // pointer to it and does not delete it. Its height comes from the design position
            // times the scale, cut to whole pixels, so the clouds sit at the same place in the
            // jungle at each size.
            new GFX::TDIBBlitter(
                sky, layer.depth,
                std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(x, int32_t(float(layer.designY) * scale))),
                std::make_unique<GFX::TDummyBlitAnimator>(layer.image), GFX::THotspot::TopLeft);
        }
        Picture("s3_mainmenu");

        int32_t depth = GFX::kInitialScreenDepth - 1;
        // One filling function serves all three dialogs. A tag a dialog does not have gives a null
        // pointer, and dynamic_cast passes null on, so the rows go to the players' list and the
        // error text to the new-player box while the options stay untouched.
        for (const char* id : {"s4_addnewplayer", "s6_playerselection", "s2_options"})
            PictureOfBox(id, depth--, [](GFX::TCompositeBlitter& dialog) {
                if (auto* list = dynamic_cast<GFX::TListBoxBlitter*>(dialog.FindByTag("accounts"))) {
                    for (const char* name : {"Bartholomew", "Ottilie", "Quentin"})
                        list->AddRow(name);
                    // The rows are added first and the text is rebuilt once for all of them,
                    // before one is selected for the picture.
                    list->RebuildText();
                    list->SelectRow(1);
                }
                if (auto* error = dynamic_cast<GFX::TFontBlitter*>(dialog.FindByTag("fehlermeldung")))
                    error->SetText("That player profile already exists");
            });
        menu->GetParent()->RemoveChild(menu);

        GFX::TCompositeBlitter* beta = screens->CreateScreen("s600_betatest", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(beta, nullptr);
        // The tablet's text wraps inside it.
        beta->AdvanceTo(GFX::TMyTime::Now(), false);
        // The rectangles were brought up to date just above, so this compares the wrapped text
        // with the tablet at the current scale.
        EXPECT_TRUE(
            Contains(beta->FindByTag("betapanel")->GetCurrentRect(), beta->FindByTag("betatext")->GetCurrentRect()));
        Picture("s600_betatest");
        beta->GetParent()->RemoveChild(beta);

        for (const char* picture : {"shutdown-vantorel1", "shutdown-vantorel2"}) {
            // Each picture gets a newly created screen. Both pictures are items of the same
            // screen, so showing the second on the first one's screen would leave the two visible
            // together.
            GFX::TCompositeBlitter* farewell =
                screens->CreateScreen("s110_shutdownscreen", *root, GFX::kInitialScreenDepth);
            ASSERT_NE(farewell, nullptr);
            farewell->FindByTag(picture)->Show(0);
            Picture(std::string("s110_") + picture);
            farewell->GetParent()->RemoveChild(farewell);
        }
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
}

// The game screen as a player sees it when a level opens (board still empty), with the professor
// talking, the tally of a solved level, the game menu and the pause over it, at every scale.
TEST_F(GameScreensAtScaleTest, TheGameScreensAreDrawnAtEveryScale)
{
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);

        // The later parts of this test are built over this one screen and taken away again one by
        // one, so what one step shows or hides is still in force for the next unless it is undone.
        GFX::TCompositeBlitter* game = screens->CreateScreen("s41_game_in_progress", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(game, nullptr);
        // What the game lays over the screen at the depths up to 16 lies in front of the board.
        for (const char* tag : {"jewels", "hintblockhighlights", "tooltip0", "doorcomposite"})
            EXPECT_GT(game->FindByTag(tag)->GetDepth(), 16) << tag;
        // As the level opens: developer items hidden, the four-pot layout, no carving yet.
        for (const char* tag : {"skip", "skip10", "jumptolevel", "levelcounter", "ratecounter", "mistakescounter",
                                "slidertop", "glue3-0", "glue3-1", "glue3-2"})
            game->FindByTag(tag)->Hide(0);
        // Hidden for the opening of the level, shown again for the tally and hidden once more
        // before the menus are drawn.
        game->FindByTag("carving")->Hide(0);
        // The cast is to a reference, so an item of another type throws std::bad_cast and fails
        // the test instead of going on with a null pointer.
        dynamic_cast<GFX::TLCDBlitter&>(*game->FindByTag("scorelcd")).DisplayValue(12480);
        dynamic_cast<GFX::TLCDBlitter&>(*game->FindByTag("timelcd")).DisplayValue(287);
        SetText(*game, "leveldimensions", "Dim: 15x10");
        Picture("s41_game_in_progress");

        // A player who switches tools with the right mouse button sees the slider's note.
        game->FindByTag("slidertop")->Show(0);
        // Created as a child of the game screen at depth 10, within the range up to 16 that the
        // checks above keep free in front of the board.
        GFX::TCompositeBlitter* professor = screens->CreateScreen("s70_professor", *game, 10);
        ASSERT_NE(professor, nullptr);
        // The professor has three bubbles, each with its own message. Two are hidden, and the text
        // goes to the message with the number of the one that stays, 1.
        for (const char* tag : {"profspeechbubble0", "profspeechbubble2"})
            professor->FindByTag(tag)->Hide(0);
        SetText(*professor, "professormessage1",
                "Careful, this field is cursed!\nFirst click the hammer button, then the field, to smash it.");
        Picture("s70_professor");
        // Removed before the tally is built, so the professor does not appear in its picture.
        professor->GetParent()->RemoveChild(professor);

        game->FindByTag("carving")->Show(0);
        GFX::TCompositeBlitter* tally = screens->CreateScreen("s62_s41complete", *game, 14);
        ASSERT_NE(tally, nullptr);
        SetText(*tally, "levelcompletelabel", "Level Solved!");
        // The values are chosen to add up as on a real tally: 4200 + 1870 + 600 + 2500 = 9170.
        // Change one of them and the final score has to change too.
        for (const auto& [tag, value] : std::vector<std::pair<const char*, int32_t>>{{"tilessolvedlcd", 4200},
                                                                                     {"timeleftlcd", 1870},
                                                                                     {"glueleftlcd", 600},
                                                                                     {"perfectgamelcd", 2500},
                                                                                     {"finalscorelcd", 9170}})
            dynamic_cast<GFX::TLCDBlitter&>(*tally->FindByTag(tag)).DisplayValue(value);
        SetText(*tally, "highscore", "New Highscore!");
        dynamic_cast<GFX::TProgressBar&>(*tally->FindByTag("templeprogress")).SetValue(500);
        Picture("s62_s41complete");
        tally->GetParent()->RemoveChild(tally);
        game->FindByTag("carving")->Hide(0);

        int32_t depth = GFX::kInitialScreenDepth - 1;
        // No filling function is passed, so the three menus are pictured with the texts of the
        // script. The depth falls by one for each, and all of them lie in front of the game
        // screen.
        for (const char* id : {"s75_maingamemenu", "s78_bonuslevelmenu", "s60_break"})
            PictureOfBox(id, depth--);
        game->GetParent()->RemoveChild(game);
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
}

// The pages between the levels as a player sees them, at every scale: the high-score table with a new
// entry marked, the rank screen, every story and help page, the finale with its map, the end screen
// and the credits' first lines over the jungle.
TEST_F(GameScreensAtScaleTest, ThePagesAreDrawnAtEveryScale)
{
    const char* const pages[] = {"s150_comic_a",    "s150_comic_b",    "s160_comic_a",    "s160_comic_b",
                                 "s160_comic_c",    "s160_comic_d",    "s165_story",      "s170_comic",
                                 "s86_endlosmodus", "s87_bonuslevel",  "s80_overlapping", "s81_gegenstaende",
                                 "s82_farben",      "s83_durchziehen", "s84_maus",        "s85_gap"};
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        // Pictures a finished screen and clears it away. The reference passed in is dead after the
        // call, so it has to be the last use of a screen, and the next screen can take the same
        // depth.
        const auto shoot = [&](GFX::TCompositeBlitter& screen, const std::string& name) {
            Picture(name);
            screen.GetParent()->RemoveChild(&screen);
            GFX::TBlitter::DeleteObsoleteBlitters();
        };

        GFX::TCompositeBlitter* table = screens->CreateScreen("s71_highscores", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(table, nullptr);
        const char* names[] = {"Jungle Jo",   "Map Maker", "Ottilie",      "Old Compass", "Walker",
                               "Steinfinder", "Sand Fox",  "Lichtbringer", "Moss Hunter", "River Rat"};
        // One score per name, in falling order as a high-score table shows them. Names and scores
        // are matched by their index, so both lists need an entry for each of the ten rows.
        const int scores[] = {500000, 300000, 240000, 100000, 50000, 30000, 25000, 20000, 15000, 10000};
        for (int row = 0; row < 10; ++row) {
            SetText(*table, "name" + std::to_string(row), names[row]);
            SetText(*table, "score" + std::to_string(row), std::to_string(scores[row]));
            // The division drops the remainder, so two neighbouring rows share a stage: rows 0 and
            // 1 show 6, rows 2 and 3 show 5, down to 2 for rows 8 and 9.
            SetText(*table, "stage" + std::to_string(row), std::to_string(6 - row / 2));
        }
        table->FindByTag("ownscore")->Hide(0);
        // The names have just been set, so the table is advanced once before the place of a row is
        // read from it.
        table->AdvanceTo(GFX::TMyTime::Now(), false);
        GFX::TBlitter* marker = table->FindByTag("ownscoremarker");
        // Index 2 is the third row. The marker keeps its own x and takes the middle of that row's
        // height as its y.
        const GFX::TMyRect third = table->FindByTag("name2")->GetCurrentRect();
        marker->SetPosition(GFX::TMyPoint(marker->GetPosition().x, third.origin.y + third.height / 2));
        shoot(*table, "s71_highscores");

        GFX::TCompositeBlitter* rank = screens->CreateScreen("S90_ranking", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(rank, nullptr);
        // The screen holds a title for a new rank and one for an unchanged rank; hiding the second
        // shows the screen as after a promotion.
        rank->FindByTag("sameranktitle")->Hide(0);
        SetText(*rank, "ranktitle", "TEMPLE SCHOLAR");
        SetText(*rank, "imagecaption", "Reads the old walls like a letter from home, and the walls answer.");
        // Gives the picture item a fixed image. The animator is passed as a unique_ptr, so it
        // belongs to the blitter from here on.
        dynamic_cast<GFX::TDIBBlitter&>(*rank->FindByTag("rangbild"))
            .AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>("rang17.bmp"));
        dynamic_cast<GFX::TLCDBlitter&>(*rank->FindByTag("currentscore")).SetValue(61250);
        dynamic_cast<GFX::TLCDBlitter&>(*rank->FindByTag("nextrankscore")).SetValue(99000);
        shoot(*rank, "S90_ranking");

        for (const char* page : pages) {
            GFX::TCompositeBlitter* built = screens->CreateScreen(page, *root, GFX::kInitialScreenDepth);
            ASSERT_NE(built, nullptr) << page;
            // The finale is the one page in the list that needs filling: its score is a text set
            // at run time, and the map is shown explicitly.
            if (std::string(page) == "s170_comic") {
                SetText(*built, "scoretext", "Total Score:\n123456");
                built->FindByTag("treasuremap")->Show(0);
            }
            shoot(*built, page);
        }
        // The finale a second time, now with the statue's words in place of the score. It is saved
        // under another name, so the picture from the loop is kept.
        GFX::TCompositeBlitter* finale = screens->CreateScreen("s170_comic", *root, GFX::kInitialScreenDepth);
        finale->FindByTag("treasuremap")->Show(0);
        finale->FindByTag("scoretext")->Hide(0);
        SetText(*finale, "statuetext",
                "Ottilie, I thank so much for all your help! Follow the map to the place it marks: one last reward "
                "waits there for the one who brought my city back to life.");
        shoot(*finale, "s170_comic-map");

        GFX::TCompositeBlitter* end = screens->CreateScreen("s95_endscreen", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(end, nullptr);
        SetText(*end, "text",
                "You did it! After many adventures you have found the legendary diamond. Hard puzzles and mean traps "
                "could not stop you.");
        shoot(*end, "s95_endscreen");

        GFX::TCompositeBlitter* credits = screens->CreateScreen("200_credits", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(credits, nullptr);
        // The credits' lines are not an item of the script screen, so the test lays a text of its
        // own over the jungle. The screen is its parent and takes it along when it is removed.
        auto* text = new GFX::TFontBlitter(
            credits, 10, "baddog-tut",
            "<strong>A game by Tarnquill Studio</strong>\n\n<strong>Game design</strong>\n"
            "Ysolde Varrancourt\nBenedikt Quillhaven",
            std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(surface->GetWidth() / 2, surface->GetHeight() / 3)),
            GFX::THotspot::TopMiddle);
        // The wrapping width follows the scale and is cut to whole pixels: 950, 742 and 593. At
        // full size that leaves 74 of the 1024 pixels for both margins together.
        text->SetMaxWidth(int32_t(950 * scale));
        shoot(*credits, "200_credits");
    }
}

// The game's fonts at the three screen sizes: the letters that stand on the line share one baseline,
// and a line keeps the width its font gives it at full size, scaled. A picture of a line of every font
// at each size is saved beside the screens (fonts-<size> and, all sizes in one, fonts-compared).
TEST_F(GameScreensAtScaleTest, EveryFontKeepsOneBaselineAndItsAdvancesAtEveryScale)
{
    const char* const fonts[] = {"bigrio", "bigrio-glowing", "mediumrio", "smallrio"};
    const std::string line = "Explorer's name: Temple of the Dawn";
    // Letters whose feet stand flat on the line. Round ones such as "o" often dip a little below
    // it and "g" or "p" hang under it, so they would spread the measured baselines without any
    // mistake in the font.
    const std::string flatBottomed = "hiklmnrxzEFHIKLMNTXZ";
    // The widths measured at full size, by font name. They are filled in the first round of the
    // loop and read in the other two.
    std::map<std::string, int32_t> fullWidths;
    constexpr int32_t kBandHeight = 200;
    // One picture with a band of 200 rows for each of the three scales, stacked from top to
    // bottom. FreeImage bitmaps are plain pointers, so each one made in this test is unloaded by
    // hand.
    FIBITMAP* compared = FreeImage_Allocate(1024, kBandHeight * 3, 24);
    int32_t comparedTop = 0;
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        int32_t y = 10;
        for (const char* name : fonts) {
            SCOPED_TRACE(name);
            auto* font = dynamic_cast<GFX::TFontResource*>(manager->FindResource(name));
            ASSERT_NE(font, nullptr);
            // The two start at the opposite ends of the range, so the first letter sets both of
            // them.
            int32_t lowest = INT32_MAX;
            int32_t highest = INT32_MIN;
            for (const char letter : flatBottomed) {
                GFX::TFontCharRes* glyph = font->FindGlyph(GFX::GlyphCodeOfByte(letter, false));
                ASSERT_NE(glyph, nullptr) << letter;
                auto* alpha = dynamic_cast<GFX::TAlphaDIBRes*>(manager->FindResource(glyph->GetAlphaName()));
                ASSERT_NE(alpha, nullptr) << letter;
                // The pixels are read directly below, so the letter's mask has to be loaded first.
                alpha->Load();
                int32_t bottom = -1;
                // Searches from the bottom row upwards and stops at the first row with a pixel at
                // least half opaque; fainter pixels are taken for the smoothed edge and ignored.
                // For a mask 20 rows high the search looks at row 19, then 18, and so on. A mask
                // without such a pixel leaves -1, which the assertion below reports.
                for (int32_t row = 0; row < alpha->GetHeight() && bottom < 0; ++row) {
                    const int32_t fromBottom = alpha->GetHeight() - 1 - row;
                    // Rows are the pitch apart, which can be more than the width, so the offset is
                    // counted with the pitch.
                    const uint8_t* pixels = alpha->GetDIB() + std::ptrdiff_t(fromBottom) * alpha->GetPitch();
                    for (int32_t x = 0; x < alpha->GetWidth(); ++x)
                        if (pixels[x] >= 128)
                            bottom = fromBottom;
                }
                ASSERT_GE(bottom, 0) << letter;
                // The mask begins at the glyph's own offset within the line, so the two are added:
                // an offset of 4 and a foot in row 19 put the baseline at 23. Comparing the feet
                // alone would fail for letters of different height.
                const int32_t baseline = glyph->GetYOffset() + bottom;
                lowest = std::min(lowest, baseline);
                highest = std::max(highest, baseline);
            }
            // One pixel of difference is allowed, as scaled letters have to be rounded to whole
            // pixels.
            EXPECT_LE(highest - lowest, 1) << "the letters of one line stand at different heights";

            const std::vector<int32_t> codes = GFX::TextToGlyphCodes(line);
            // The full-size width times the scale is the target, give or take 1.5 pixels: 400
            // pixels should become 250 at 0.625. The line has 35 characters, so a rounding error
            // of just 0.1 pixel in each advance would add up to 3.5 pixels and be noticed.
            const int32_t width = font->MeasureText(codes, GFX::TMyPoint(0, 0)).width;
            if (scale == 1.0f)
                fullWidths[name] = width;
            else
                EXPECT_NEAR(float(width), float(fullWidths[name]) * scale, 1.5f) << "the line's width drifts";

            auto* text = new GFX::TFontBlitter(root.get(), 10, name, line,
                                               std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(10, y)),
                                               GFX::THotspot::TopLeft);
            text->AdvanceTo(GFX::TMyTime::Now(), false);
            // Puts the next font below this one. The lines have to fit into the top 200 rows,
            // since the comparison picture takes no more than that.
            y += font->GetLineHeight() + 8;
        }
        Picture("fonts");
        FIBITMAP* raw = FreeImage_ConvertFromRawBits(surface->GetBits(), surface->GetWidth(), surface->GetHeight(),
                                                     surface->GetPitch(), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                     FI_RGBA_BLUE_MASK, TRUE);
        // Copies the surface into a FreeImage bitmap, with TRUE above because its first row is the
        // top one, and then drops the alpha channel. The comparison picture has 24 bits as well,
        // and the band has to match that to be pasted.
        FIBITMAP* opaque = FreeImage_ConvertTo24Bits(raw);
        FIBITMAP* band = FreeImage_Copy(opaque, 0, 0, surface->GetWidth(), kBandHeight);
        // An alpha value of 256 pastes the band as it is, without blending it with what lies
        // below.
        FreeImage_Paste(compared, band, 0, comparedTop, 256);
        comparedTop += kBandHeight;
        FreeImage_Unload(band);
        FreeImage_Unload(opaque);
        FreeImage_Unload(raw);
    }
    // An empty variable counts like one that is not set, and the picture is then not written. The
    // measurements above are made in either case.
    if (const char* folder = std::getenv("MARROWDALE_SCREENSHOT_DIR"); folder != nullptr && *folder != '\0') {
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, compared, (std::string(folder) + "/fonts-compared.png").c_str(), 0));
    }
    FreeImage_Unload(compared);
}

// The temple map as a player sees it at 640 x 480 and 1024 x 768: a visit with the statue speaking,
// and mid-celebration of a completed temple with the statue asleep and a sleep sprite rising.
TEST_F(GameScreensAtScaleTest, TheTempleMapIsDrawnAtEveryScale)
{
    for (const float scale : {1.0f, 0.625f}) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        // Turns a place on the design screen into pixels, cutting fractions off: (150, 230)
        // becomes (93, 143) at 0.625.
        const auto scaled = [scale](int32_t x, int32_t y) {
            return GFX::TMyPoint(int32_t(float(x) * scale), int32_t(float(y) * scale));
        };
        const auto text = [](GFX::TCompositeBlitter& screen, const char* tag, const std::string& value) {
            dynamic_cast<GFX::TFontBlitter&>(*screen.FindByTag(tag)).SetText(value);
        };
        // Temples 0 .. current-1 renovated, the current one a ruin with its glow.
        const auto showTemples = [](GFX::TCompositeBlitter& screen, int32_t current, float renovation, float glow) {
            for (int32_t i = 0; i < 15; ++i) {
                const std::string n = std::to_string(i);
                screen.FindByTag("tempel" + n)->SetAlpha(i <= current ? 1.0f : 0.0f);
                screen.FindByTag("tempel-renoviert-" + n)
                    ->SetAlpha(i < current ? 1.0f : (i == current ? renovation : 0.0f));
                screen.FindByTag("tempel-selection-" + n)->SetAlpha(i == current ? glow : 0.0f);
            }
        };
        const auto hideFlyers = [](GFX::TCompositeBlitter& screen) {
            for (const char* tag : {"plane", "balloon"})
                screen.FindByTag(tag)->SetAlpha(0.0f);
        };

        GFX::TCompositeBlitter* map = screens->CreateScreen("s5_tempelauswahlscreen", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(boxes.Shown().empty());
        showTemples(*map, 4, 0.0f, 1.0f);
        map->FindByTag("balloon")->SetAlpha(0.0f);
        // The plane is set to a fixed place and the balloon hidden, so the first picture shows one
        // flyer.
        map->FindByTag("plane")->SetPosition(scaled(150, 230));
        text(*map, "bigheadsockel1", "Total score:\n48,250");
        map->FindByTag("bigheadsockel2")->SetAlpha(0.0f);
        map->FindByTag("statuebubble")->SetAlpha(1.0f);
        text(*map, "statuetext", "A good explorer counts twice and hammers once.");
        // Five glow sprites on an arc of radius 90 around the design point (600, 450), 0.45
        // radians apart, starting straight above it and going clockwise. At full size the first
        // stands at (600, 360) and the last, at 1.8 radians, at (687, 470).
        for (int32_t j = 0; j < 5; ++j) {
            const GFX::TMyPoint centre = scaled(600, 450);
            const GFX::TMyPoint at(centre.x + int32_t(std::sin(j * 0.45) * 90.0 * scale),
                                   centre.y - int32_t(std::cos(j * 0.45) * 90.0 * scale));
            new GFX::TDIBBlitter(map, 10, std::make_unique<GFX::TStandingMotor>(at),
                                 std::make_unique<GFX::TDummyBlitAnimator>("tempelglow-small.bmp"),
                                 GFX::THotspot::Centre);
        }
        Picture("s5_templemap-mode0");
        map->GetParent()->RemoveChild(map);
        GFX::TBlitter::DeleteObsoleteBlitters();

        // The pointer is used again for a newly built map, because the first one was removed with
        // all the changes made to it.
        map = screens->CreateScreen("s5_tempelauswahlscreen", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(map, nullptr);
        // Temple 6 is caught in between: the renovated picture lies over the ruin at 55 percent
        // and the glow stands at 60 percent.
        showTemples(*map, 6, 0.55f, 0.6f);
        hideFlyers(*map);
        map->FindByTag("bigheadsockel1")->SetAlpha(0.0f);
        map->FindByTag("bigheadsockel2")->SetAlpha(0.0f);
        const std::optional<NoNo::TTempleScreenPlaces> places = NoNo::TTempleScreenPlaces::Read(scale);
        // Fatal on purpose: the places are read from the optional below, which must hold a value
        // for that.
        ASSERT_TRUE(places.has_value());
        // One text per entry of upperCaption. The loop runs over the places and not over the
        // texts, so a further place there needs a further text here.
        const char* const lines[] = {"Congratulations! You completed the ", "Temple of the Jade Serpent"};
        for (std::size_t i = 0; i < places->upperCaption.size(); ++i)
            NoNo::S5_TempleSelection::CreateCaptionLine(*map, lines[i], places->upperCaption[i], places->captionLeft,
                                                        places->captionRight);
        // The eye tags and their pictures differ just in the side's name, so both are built from
        // it: "left" gives the tag "lefteye" and the picture ending in "left.jpg".
        for (const char* side : {"left", "right"})
            map->FindByTag(std::string(side) + "eye")
                ->AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>(
                    std::string("s5-animation-gianthead-eyes-closed-") + side + ".jpg"));
        map->FindByTag("mouth")->AddTIFUser(
            std::make_unique<GFX::TDummyBlitAnimator>("s5-animation-gianthead-mouth-neutral.jpg"));
        for (const auto& [x, y] : {std::pair<int32_t, int32_t>{820, 250}, std::pair<int32_t, int32_t>{905, 110}})
            new GFX::TDIBBlitter(map, 9, std::make_unique<GFX::TStandingMotor>(scaled(x, y)),
                                 std::make_unique<GFX::TDummyBlitAnimator>("sleeping-2"), GFX::THotspot::Centre);
        Picture("s5_templemap-mode2");
        map->GetParent()->RemoveChild(map);
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
}

TEST_F(GameScreensAtScaleTest, TheTutorialScreensAreDrawnAtEveryScale)
{
    // A lesson with its action part, the note of a mistake under a field of the board's frame, and
    // the tutorial's menu over it all.
    const std::string lesson = "L\xF6sen wir zusammen eine erste Schatzkarte.\n\nLinks neben der untersten "
                               "Zeile steht eine 5. Also liegen dort f\xFCnf Edelsteine direkt nebeneinander.\n\n"
                               "Du musst noch die restlichen Edelsteine aufdecken.";
    // The literal is split behind \xDC because "b" and "e" are hexadecimal digits: written in one
    // piece, the escape would swallow them as part of its number. Escapes are read before
    // neighbouring literals are joined.
    const std::string mistake = "Hinter diesem Feld ist kein Edelstein, sondern eine Falle!\n\n\xDC"
                                "ber der Spalte steht eine 4, also sind hier vier Edelsteine versteckt. Sie liegen "
                                "alle direkt untereinander.";
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        const std::string suffix = Suffix();
        GFX::TCompositeBlitter* tutorial = screens->CreateScreen("s13_tutorial", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(tutorial, nullptr);
        tutorial->FindByTag("step")->Hide(0);
        dynamic_cast<GFX::TFontBlitter&>(*tutorial->FindByTag("manual")).SetText(lesson);
        Frame();
        Frame();
        // The two frames above have laid out the new lesson, so this rectangle belongs to the
        // wrapped text.
        const GFX::TMyRect manual = tutorial->FindByTag("manual")->GetCurrentRect();
        EXPECT_TRUE(Contains(tutorial->FindByTag("textpanel")->GetCurrentRect(), manual));
        SaveScreenshot(*surface, "s13_tutorial-" + suffix);

        // A child of the tutorial screen, drawn over it. It is moved by its whole screen position,
        // which is scaled like any other place on the design screen.
        GFX::TCompositeBlitter* note = screens->CreateScreen("s13_tutorial_hint", *tutorial, 10, true);
        ASSERT_NE(note, nullptr);
        dynamic_cast<GFX::TFontBlitter&>(*note->FindByTag("hint")).SetText(mistake);
        // Under a field in the middle of the board: its bottom middle at (300, 300) on the design screen.
        note->SetPosition(GFX::TMyPoint(int32_t((300 - 193) * scale), int32_t((300 - 20) * scale)));
        Frame();
        Frame();
        EXPECT_TRUE(
            Contains(note->FindByTag("hintpanel")->GetCurrentRect(), note->FindByTag("hint")->GetCurrentRect()));
        SaveScreenshot(*surface, "s13_tutorial_hint-" + suffix);
        // The note goes before the menu is opened, so the menu's picture shows it over the lesson
        // alone.
        note->GetParent()->RemoveChild(note);

        GFX::TCompositeBlitter* menu = screens->CreateScreen("s76_tutorialmenu", *tutorial, 1, true);
        ASSERT_NE(menu, nullptr);
        Frame();
        Frame();
        for (const char* tag : {"music", "sfx", "mr_resume", "mr_restart", "mr_abort"})
            EXPECT_TRUE(
                Contains(menu->FindByTag("menupanel")->GetCurrentRect(), menu->FindByTag(tag)->GetCurrentRect()))
                << tag;
        SaveScreenshot(*surface, "s76_tutorialmenu-" + suffix);
        // The menu is a child of the tutorial screen, so it needs no removal of its own.
        tutorial->GetParent()->RemoveChild(tutorial);
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
}

// The real game host on the dummy video driver with the game's data folder and a frame clock that
// moves on 10 ms per frame tick.
class GameScreensOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    GameScreensOnHostTest() : THostOnFakeClockTest("gamescreens-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\gamescreenstest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
    }

    // The order matters: the host goes first, then the states whose deletion was put off, and
    // after them SDL and the toolkit, which those states may still need while they are destroyed.
    void TearDown() override
    {
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
    }

    // Sends a press at the middle of the blitter's current rectangle, so the blitter must have
    // been laid out before. No frame is drawn and no switch applied here; a test that expects a
    // new state calls ApplySwitch itself where that is needed.
    void ClickOn(GFX::TBlitter& blitter)
    {
        SDL_Event press = testsupport::LeftPressAtMiddle(blitter.GetCurrentRect());
        ASSERT_EQ(SDL_PushEvent(&press), 0);
        host->ProcessEvents();
    }

    // One event and one frame per character, so a screen can react to each key before the next
    // arrives. "\r" and "\x1b" take the same way and stand for Return and Escape.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            SDL_Event event = testsupport::KeyPressOf(c);
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            host->ProcessEvents();
            host->DoFrame(false, false, false);
        }
    }
};

TEST_F(GameScreensOnHostTest, AMessageBoxOverTheTestScreenReportsItsButton)
{
    auto test = std::make_shared<NoNo::TEngineTestScreen>();
    Manager().Start(test);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), test);
    ASSERT_NE(test->GetScreen(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(test->GetLCDBlitter("lcdtester"), nullptr);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s0_test");

    // The box is connected to its listener before it is opened, so no result can be missed. The
    // listener writes to results by reference, which is why that vector lives until the end of the
    // test.
    auto box =
        std::make_shared<GFX::S500_MessageBox>("Leave the temple?", kLongMessage, GFX::S500_MessageBox::kOk, true);
    std::vector<std::string> results;
    box->ConnectResultListener(test.get(), [&](const std::string& command, bool&) { results.push_back(command); });
    test->ChangeState(box);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), box);
    ASSERT_NE(box->GetScreen(), nullptr);
    // The message is wrapped to the tablet's width.
    EXPECT_NE(box->GetFontBlitter("message")->GetText().find("temple gate will close"), std::string::npos);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-messagebox");

    // The state is compared right after the click without ApplySwitch, so the box has to hand back
    // to the screen below while the event is being processed. Exactly one command must have been
    // reported.
    ClickOn(*box->GetBlitter("mr_ok"));
    EXPECT_EQ(results, std::vector<std::string>{"mr_ok"});
    EXPECT_EQ(Manager().GetCurrentState(), test);
    EXPECT_TRUE(boxes.Shown().empty());
}

// A first start: no player yet, so the main menu asks for a name at once; the name is typed, Return
// creates the profile and the menu greets the new player.
TEST_F(GameScreensOnHostTest, TheFirstPlayerIsCreatedByTypedKeys)
{
    // The progress is not passed to any screen; they find it themselves. It therefore has to exist
    // before the menu starts and to outlive it. Its store lies in the test's home folder and
    // starts without a profile.
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    NoNo::StartNewGameRun();
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    Manager().Start(menu);
    // Two switches follow: the first brings in the menu, which finds no player and asks for the
    // dialog, and the second brings in that dialog.
    ApplySwitch();
    ApplySwitch();
    auto* dialog = dynamic_cast<NoNo::S4_AddNewPlayer*>(Manager().GetCurrentState().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsFromPlayerSelection());
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s4_addnewplayer");
    // Nothing to go back to: no cancel button, and Escape keeps the box.
    EXPECT_FALSE(dialog->GetBlitter("mr_cancel")->IsVisible());
    Type("\x1b");
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState().get(), dialog);

    // Return on an empty name, then on a name that reaches out of the folder (the field takes no such
    // characters from the keyboard; pasted or set, they are still refused): the dialog stays.
    Type("\r");
    EXPECT_EQ(dialog->GetFontBlitter("fehlermeldung")->GetText(), "You must enter your name.");
    // The name starts with a dot and also holds a slash. The message expected below is the one for
    // refused characters, which agrees with the order of checks in the name rules.
    dialog->GetTypedBlitter<GFX::TEditBlitter>("namefield")->SetText("../Ab");
    Type("\r");
    ASSERT_EQ(Manager().GetCurrentState().get(), dialog);
    EXPECT_EQ(dialog->GetFontBlitter("fehlermeldung")->GetText(), "A name cannot contain / \\ or :");
    EXPECT_TRUE(progress.GetProfiles().empty());
    // Empties the field again, otherwise the keys typed next would be added to the refused name.
    dialog->GetTypedBlitter<GFX::TEditBlitter>("namefield")->SetText("");

    // Return stores the profile at once, so it is checked before the switch. The dialog itself
    // gives way to the menu with the ApplySwitch below.
    Type("Ada\r");
    ASSERT_EQ(progress.GetProfiles().size(), 1u);
    EXPECT_EQ(progress.GetPlayerName(), "Ada");
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), menu);
    EXPECT_EQ(menu->GetFontBlitter("greeting")->GetText(), "Welcome to Marrowdale, Ada!");
    // The bubble wraps its text.
    std::string said = menu->GetFontBlitter("professormessage0")->GetText();
    // The bubble breaks the line wherever its width demands. Turning the breaks into spaces keeps
    // the comparison independent of the place.
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_EQ(said, "Welcome to our expedition,  Ada!");
    host->RunFramesFor(2000, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s3_mainmenu");
}

// Leaving the main menu, the professor's words fade with his bubble instead of floating alone.
TEST_F(GameScreensOnHostTest, TheProfessorsWordsLeaveWithHisBubble)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    // With a player in place the menu does not ask for a name, so one ApplySwitch is enough here.
    progress.AddProfile("Ottilie");
    NoNo::StartNewGameRun();
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    Manager().Start(menu);
    ApplySwitch();
    host->RunFramesFor(1500, false);
    // These two checks guard the rest: without a visible professor and a text to fade, equal alpha
    // values at the end would prove nothing.
    ASSERT_NE(menu->GetBlitter("professordib")->GetAlpha(), 0.0f);
    ASSERT_FALSE(menu->GetFontBlitter("professormessage0")->GetText().empty());
    // Both blitters are looked up before the menu is left, because they are watched while it fades
    // out.
    GFX::TBlitter* words = menu->GetBlitter("professormessage0");
    GFX::TBlitter* bubble = menu->GetBlitter("profbubble");
    menu->ChangeState(std::make_shared<NoNo::TEngineTestScreen>());
    ApplySwitch();
    // The frames fade them out together while he walks off.
    host->RunFramesFor(150, false);
    // The bubble must still be partly visible after 150 of the clock's milliseconds. Were both
    // already at 0, the comparison below would hold without showing a common fade.
    EXPECT_GT(bubble->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(words->GetAlpha(), bubble->GetAlpha());
    host->RunFramesFor(200, false);
    // After 350 in all both have to be at exactly 0, so neither is left standing over the next
    // screen.
    EXPECT_EQ(bubble->GetAlpha(), 0.0f);
    EXPECT_EQ(words->GetAlpha(), 0.0f);
}

// Opened from the players' list the new-player box can be left without a new player, by its
// Cancel button or by Escape.
TEST_F(GameScreensOnHostTest, ANewPlayerOpenedFromThePlayersListCanBeCancelled)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ottilie");
    auto players = std::make_shared<NoNo::S6_PlayerSelection>();
    Manager().Start(players);
    ApplySwitch();
    struct Case
    {
        const char* name;
        bool byKey;
    };
    // Both ways out are tried in one session, so the second round also depends on the first having
    // returned to the players' list.
    for (const Case c : {Case{"escape", true}, Case{"button", false}}) {
        SCOPED_TRACE(c.name);
        players->OnCommand(GFX::TUserInteractionEvent{}, "add");
        ApplySwitch();
        auto* dialog = dynamic_cast<NoNo::S4_AddNewPlayer*>(Manager().GetCurrentState().get());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->GetBlitter("mr_cancel")->IsVisible());
        // Types a name before leaving, so the checks below show that cancelling throws away a name
        // already entered.
        Type("Bo");
        if (c.byKey)
            Type("\x1b");
        else
            ClickOn(*dialog->GetBlitter("mr_cancel"));
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), players);
        // One profile and the same current player: neither a new entry nor a change of player may
        // be left behind.
        EXPECT_EQ(progress.GetProfiles().size(), 1u);
        EXPECT_EQ(progress.GetPlayerName(), "Ottilie");
    }
}

// The options over the main menu: without a current player the right-button box is hidden; with
// one, the box shows the player's option and a click changes it; the effect slider sets the volume.
TEST_F(GameScreensOnHostTest, TheOptionsChangeThePlayersRightButtonAndTheVolumes)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    // Opened while there is no profile at all, which is the case in which the right-button box has
    // to be hidden.
    auto first = std::make_shared<NoNo::S2_Options>();
    Manager().Start(first);
    ApplySwitch();
    ASSERT_NE(first->GetScreen(), nullptr);
    EXPECT_FALSE(first->GetCheckBoxBlitter("rightmousebutton")->IsVisible());
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s2_options");

    progress.AddProfile("Ottilie");
    // A new options screen is opened because the first was built without a player; the test
    // expects the box in a screen opened after the profile was added.
    auto options = std::make_shared<NoNo::S2_Options>();
    first->ChangeState(options);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), options);
    GFX::TCheckBoxBlitter* box = options->GetCheckBoxBlitter("rightmousebutton");
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(box->IsChecked());
    // Aims at the square of the check box, not at the whole item, whose middle could lie on its
    // caption.
    ClickOn(box->GetBox());
    EXPECT_TRUE(box->IsChecked());
    // The profile has the new value at once, while the options are still open.
    EXPECT_EQ(progress.GetCurrentProfile()->rightMouseButtonOption, 1);

    // The slider runs in steps ten times finer than the volume, and the rest is cut off: 455 gives
    // 45, and 1000 gives 100.
    options->OnSliderChanged("sfx", 455);
    EXPECT_EQ(host->GetSoundPlayer()->GetSfxVolume(), 45);
    options->OnSliderChanged("music", 1000);
    EXPECT_EQ(host->GetSoundPlayer()->GetMusicVolume(), 100);
}

// The jungle behind the main menu: on a machine that is not slow the volcano smokes from its first
// frame and six cloud bands drift; on a slow one the sky stays as the script paints it.
TEST_F(GameScreensOnHostTest, TheJungleSkySmokesAndDriftsOnlyOnMachinesThatAreNotSlow)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ottilie");
    GFX::VectorCFuncsFactory& routines = *GFX::VectorCFuncsFactory::GetSingleton();
    struct Case
    {
        int64_t megahertz;
        bool animated;
    };
    for (const Case c : {Case{2400, true}, Case{400, false}}) {
        SCOPED_TRACE(c.megahertz);
        // The reader captures the case by value because it stays installed after this round of the
        // loop, when the loop's variable is gone. It has to be set before the performance level is
        // determined, and the level before the menu is built, since the menu decides by it whether
        // the sky moves.
        routines.SetMegahertzReader([c] { return c.megahertz; });
        routines.DeterminePerformanceLevel();
        auto menu = std::make_shared<NoNo::S3_MainMenu>();
        // The first round has no state to leave and starts the manager; the second changes over
        // from the menu of the first.
        if (Manager().GetCurrentState() == nullptr)
            Manager().Start(menu);
        else
            Manager().GetCurrentState()->ChangeState(menu);
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), menu);
        auto* sky = dynamic_cast<GFX::TCompositeBlitter*>(menu->GetBlitter("animatedsky"));
        ASSERT_NE(sky, nullptr);
        // On the slow machine there is no such tag, and the cast passes the null pointer on, so
        // one comparison covers both cases.
        auto* smoke = dynamic_cast<GFX::TParticleBlitter*>(sky->FindByTag("vulkansmoke"));
        EXPECT_EQ(smoke != nullptr, c.animated);
        for (const NoNo::TJungleScreenBase::TCloudLayer& layer : NoNo::TJungleScreenBase::kCloudLayers)
            EXPECT_EQ(sky->FindByTag(layer.tag) != nullptr, c.animated) << layer.tag;
        // The slow round ends here; what follows looks into the smoke itself.
        if (smoke == nullptr)
            continue;
        EXPECT_EQ(smoke->GetDepth(), NoNo::TJungleScreenBase::kSmokeDepth);
        EXPECT_EQ(smoke->GetMotorPosition(), GFX::TMyPoint(NoNo::Scaled(36), NoNo::Scaled(357)));
        ASSERT_EQ(smoke->GetLayers().size(), 1u);
        const GFX::TAbstractParticleLayer& layer = *smoke->GetLayers().front();
        host->DoFrame(true, false, false);
        // Prewarmed: a plume of many particles stands there at the first frame already.
        EXPECT_GT(layer.GetParticleCount(), 50);
        EXPECT_LE(layer.GetParticleCount(), 290);
        SaveScreenshot(*host->GetScreenSurface(), "host-s3_mainmenu-volcano");
    }
    // The routines are a singleton shared with the other tests of the program, so the reader with
    // the made-up speed is taken out again.
    routines.SetMegahertzReader(nullptr);
}

// The main menu's entries lead where the flow says, to the states the other parts make; while a state
// cannot be made the player is told and stays at the menu.
TEST_F(GameScreensOnHostTest, TheMenusEntriesLeadWhereTheFlowSays)
{
    // Takes the place of the screens the menu leads to and remembers what it was made for. It uses
    // a script screen for which the table above asks no tags, so it can be built without filling
    // anything.
    class TMadeState : public GFX::TSimpleMenuState
    {
    public:
        explicit TMadeState(std::string what) : TSimpleMenuState("s400_splashscreen"), made(std::move(what)) {}
        std::string made;
    };
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ottilie");
    // A reference into the stored profile, so the values set for each case are the ones the menu
    // reads. No profile is added afterwards that could move it.
    NoNo::TProfileState& profile = *progress.GetCurrentProfile();
    struct Case
    {
        const char* command;
        uint8_t tutorialDone;
        int32_t solved;
        bool makers;
        const char* leadsTo; // empty: the "not ready yet" box over the menu
    };
    // The quest leads to the temple screen in mode 1 with nothing solved and in mode 0 after 5
    // levels, but to the first comic while the tutorial is not done. The arcade case has 20 levels
    // solved, above the 14 its locked message names.
    const Case cases[] = {
        {"quest", 1, 0, true, "temple 1"},
        {"quest", 1, 5, true, "temple 0"},
        {"quest", 0, 0, true, "s150_comic_a"},
        {"tutorial", 0, 0, true, "s150_comic_a"},
        {"arcade", 1, 20, true, "s86_endlosmodus"},
        {"credits", 1, 0, true, "credits"},
        // Without the program's launcher the tutorial cannot be made: the player is told.
        {"tutorial", 1, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.leadsTo);
        // The makers are kept outside the test, so each case starts by emptying them and the last
        // line of the test does so again.
        NoNo::FlowScreenMakers() = {};
        if (c.makers) {
            NoNo::FlowScreenMakers().templeSelection = [](uint32_t mode) {
                return std::make_shared<TMadeState>("temple " + std::to_string(mode));
            };
            // The maker gets the page's name and the made state records it, so the check at the
            // end sees which page the menu asked for.
            NoNo::FlowScreenMakers().pages = [](const std::string& page) { return std::make_shared<TMadeState>(page); };
            NoNo::FlowScreenMakers().credits = [] { return std::make_shared<TMadeState>("credits"); };
        }
        // Set before the menu is made, so building it and its answer to the command see the same
        // profile.
        profile.firstTutorialDone = c.tutorialDone;
        profile.levelsSolved = c.solved;
        auto menu = std::make_shared<NoNo::S3_MainMenu>();
        // Stopping and starting again gives each case a fresh menu, whatever box or screen the
        // case before ended on.
        Manager().Stop();
        Manager().Start(menu);
        ApplySwitch();
        ASSERT_EQ(Manager().GetCurrentState(), menu);
        menu->OnCommand(GFX::TUserInteractionEvent(), c.command);
        ApplySwitch();
        const std::shared_ptr<TAbstractState> now = Manager().GetCurrentState();
        // Looks at the first character, because comparing a const char* with "" would compare
        // addresses and not texts.
        if (*c.leadsTo == '\0') {
            EXPECT_NE(dynamic_cast<GFX::S500_MessageBox*>(now.get()), nullptr);
            // The menu's screen must still be alive under the box, which tells a box over the menu
            // from a menu that has been left.
            EXPECT_FALSE(menu->GetScreen()->IsObsolete());
        } else {
            auto* made = dynamic_cast<TMadeState*>(now.get());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->made, c.leadsTo);
        }
    }
    NoNo::FlowScreenMakers() = {};
}

} // namespace

// The developers' effects gallery on the real host: its board comes in with its hints, and the loop
// runs on to the highlights; Escape leaves for the main menu.
TEST_F(GameScreensOnHostTest, TheBoardEffectsGalleryPlaysItsLoop)
{
    auto gallery = std::make_shared<NoNo::T1001_BoardEffects>();
    Manager().Start(gallery);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), gallery);
    ASSERT_NE(gallery->GetGallery(), nullptr);
    // The board belongs to the gallery, which the test keeps alive through its shared pointer.
    NoNo::TBoard& board = gallery->GetGallery()->GetBoard();
    host->RunFramesFor(1500, false);
    board.ForEachLine([](const std::shared_ptr<NoNo::TBoardRow>& line, int32_t) {
        EXPECT_NE(Sprite(*line->GetHint()).GetBlitter(), nullptr);
    });
    // Brings the run to 4900 in all. The row highlight is looked for at this moment, so a change
    // to the loop's timing may need another value here.
    host->RunFramesFor(3400, false);
    ASSERT_NE(gallery->GetScreen(), nullptr);
    EXPECT_NE(gallery->GetScreen()->FindByTag("rowhighlight"), nullptr);
    SaveScreenshot(*host->GetScreenSurface(), "host-t1001_boardeffects");
    // The event is built by hand with the key symbol alone; the rest is zero, the character
    // included. The gallery therefore has to recognise Escape by its symbol.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    host->ProcessEvents();
    ApplySwitch();
    EXPECT_NE(std::dynamic_pointer_cast<NoNo::S3_MainMenu>(Manager().GetCurrentState()), nullptr);
}
