// Every text of every screen of the game's screen script, as the build generates its pictures and
// fonts, keeps a margin inside its box (a button's face, the panel or bubble behind it, the screen) in
// English and in German at 640 x 480, 800 x 600 and 1024 x 768. Texts the game sets while it runs are
// put in one after another: their catalog wordings, and what the game makes of its data (temple names
// and ranks on the temple map's pedestal, the statue's speeches, the boxes' titles).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/screenscript/TextFitWalk.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "tests/engine/menus/ScriptedScreens.h"
#include "tests/support/PoCatalog.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"
#include "tests/whole/textfit/GameTexts.h"

namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kResourceScripts[] = {
    "resources-loadingwindow.krc", "fonts.krc",           "resources-processed.krc", "development-only.krc",
    "resources-frontend.krc",      "board-particles.krc", "game-screen.krc",         "resources-pages.krc",
    "resources-temple.krc",        "leveleditor.krc",     "editorfonts.krc"};
const float kScales[] = {0.625f, 0.78125f, 1.0f};
const std::string kPlayer = "Bartholomew";

// Room a text keeps, in pixels of the 1024 x 768 design (scaled with the screen, at least 1).
const GFX::TTextMargin kButtonMargin{6, 3};
const GFX::TTextMargin kWidgetMargin{4, 2};
const GFX::TTextMargin kPanelMargin{10, 6};
const GFX::TTextMargin kScreenMargin{4, 2};

// A text the game sets on a screen while it runs: the catalog entry (or a plain text) for a tag.
struct RunTimeText
{
    const char* screen;
    const char* tag;
    const char* text;
    // Put behind the text after it is translated (a number the game appends).
    const char* suffix;
};

const RunTimeText kRunTimeTexts[] = {
    {"s3_mainmenu", "greeting", "Welcome to Marrowdale, <PLAYERNAME>!", ""},
    {"s3_mainmenu", "chooseplayer", "Click here if you are not <PLAYERNAME>", ""},
    {"s3_mainmenu", "professormessage0", "Glad to have you back on our expedition, <PLAYERNAME>!", ""},
    {"s3_mainmenu", "versionsnummer", "Version 1.402", ""},
    {"s71_highscores", "ownscore", "Your Score: ", " 1234567"},
    {"s71_highscores", "name0", "<PLAYERNAME>", ""},
    {"s71_highscores", "score0", "1234567", ""},
    {"s170_comic", "scoretext", "Total Score:", "\n1234567"},
    {"s170_comic", "statuetext",
     "<PLAYERNAME>, I thank so much for all your help! Follow the map to the place it marks: one last reward waits "
     "there for the one who brought my city back to life.",
     ""},
    // The titles of the boxes the game opens (OK boxes, and the question before a profile goes).
    {"501_messsageboxok", "title", "The expedition is not ready yet", ""},
    {"501_messsageboxok", "title", "Too many Profiles!", ""},
    {"501_messsageboxok", "title", "Can't Delete Profile", ""},
    {"501_messsageboxok", "title",
     "Nur f\xFCr ge\xFC"
     "bte Schatzj\xE4ger!",
     ""},
    {"501_messsageboxok", "title", "Damaged puzzle", ""},
    {"502_messsageboxyesno", "title", "Are you sure?", ""},
    // The choice boxes' questions and answers.
    {"503_messsageboxchoice", "message",
     "The game was closed while you were solving a puzzle. Would you like to resume that puzzle or start fresh?", ""},
    {"503_messsageboxchoice", "message",
     "You left a puzzle unfinished. Would you like to resume that puzzle or start fresh?", ""},
    {"503_messsageboxchoice", "message",
     "You ran out of time and could not complete the puzzle.\n\nWould you like to try again or replay the tutorial?",
     ""},
    {"503_messsageboxchoice", "message",
     "You ran out of magic glue and could not complete the puzzle. Take your time and try not to guess!\n\nWould you "
     "like to try again or replay the tutorial?",
     ""},
    {"503_messsageboxchoice", "message",
     "You triggered too many cursed tiles and could not complete the puzzle. Take your time and try not to "
     "guess!\n\nWould you like to try again or replay the tutorial?",
     ""},
    // The message of the main menu's locked arcade, its number of puzzles still a placeholder.
    {"501_messsageboxok", "message",
     "Du kannst den Schnellspielmodus erst spielen, wenn du die ersten <NUMLEVEL> R\xE4tsel der normalen "
     "Schatzsuche gel\xF6st hast.",
     ""},
    {"503_messsageboxchoice", "mr_choice1", "Resume", ""},
    {"503_messsageboxchoice", "mr_choice1", "Try Again", ""},
    {"503_messsageboxchoice", "mr_choice1", "Try again", ""},
    {"503_messsageboxchoice", "mr_choice2", "Restart", ""},
    {"503_messsageboxchoice", "mr_choice2", "Replay Tutorial", ""},
    {"503_messsageboxchoice", "mr_choice2", "Quit anyway", ""},
    // The longer of the end screen's two closing texts.
    {"s95_endscreen", "text",
     "Aber es warten noch weitere Abenteuer auf Dich. Beim n\xE4"
     "chsten Mal kommen dieselben R\xE4tsel mit weniger "
     "Zeit und weniger Edelsteinkleber. Und der Schnellspielmodus im Hauptmen\xFC will auch noch erobert werden!",
     ""},
};

// Pictures the game places itself while the screen runs: where the script puts them says nothing
// about the texts around them.
const std::pair<const char*, const char*> kPlacedByTheGame[] = {{"s71_highscores", "ownscoremarker"}};

GFX::TTextMargin Scaled(const GFX::TTextMargin& margin, float scale)
{
    return {std::max(1, int32_t(float(margin.horizontal) * scale)),
            std::max(1, int32_t(float(margin.vertical) * scale))};
}

std::vector<std::string> ScriptScreenIds()
{
    std::vector<std::string> ids;
    TiXmlDocument document;
    if (!document.LoadFile(kDataFolder + GFX::TScreenFactory::kScriptName))
        return ids;
    for (const TiXmlElement* screen = document.RootElement()->FirstChildElement("screen"); screen != nullptr;
         screen = screen->NextSiblingElement("screen"))
        if (const char* id = screen->Attribute("id"))
            ids.emplace_back(id);
    return ids;
}

// The texts each label of a built screen is given while the game runs, with the player's name in.
std::map<GFX::TFontBlitter*, std::vector<std::string>> ShownTexts(GFX::TCompositeBlitter& built, const std::string& id,
                                                                  const std::vector<textfit::TShownText>& texts)
{
    std::map<GFX::TFontBlitter*, std::vector<std::string>> shown;
    for (const textfit::TShownText& text : texts) {
        if (id != text.screen)
            continue;
        GFX::TBlitter* found = built.FindByTag(text.tag);
        auto* label = dynamic_cast<GFX::TFontBlitter*>(found);
        if (auto* button = dynamic_cast<GFX::TTextAndIconButtonBlitter*>(found))
            label = &button->GetCaption();
        if (label == nullptr) {
            ADD_FAILURE() << id << " has no text " << text.tag;
            continue;
        }
        shown[label].push_back(ReplaceAll(text.text, "<PLAYERNAME>", kPlayer));
    }
    return shown;
}

// Every text a label shows, each in its turn, measured on the screen: the overflows without
// repeats. Each label is left with its text that covers the most room.
std::vector<std::string> OverflowsOfEveryText(GFX::TCompositeBlitter& built,
                                              const std::map<GFX::TFontBlitter*, std::vector<std::string>>& shown,
                                              const GFX::TMyRect& screenRect, const GFX::TTextFitRules& rules)
{
    std::size_t turns = 1;
    for (const auto& [label, texts] : shown)
        turns = std::max(turns, texts.size());
    std::vector<std::string> overflows;
    std::set<std::string> seen;
    std::map<GFX::TFontBlitter*, std::pair<int64_t, std::string>> largest;
    for (std::size_t turn = 0; turn < turns; ++turn) {
        for (const auto& [label, texts] : shown)
            if (turn < texts.size())
                label->SetText(texts[turn]);
        for (const GFX::TTextOverflow& overflow : GFX::FindTextOverflows(built, screenRect, rules))
            if (std::string line = GFX::DescribeTextOverflow(overflow); seen.insert(line).second)
                overflows.push_back(std::move(line));
        for (const auto& [label, texts] : shown) {
            const GFX::TMyRect drawn = GFX::DrawnTextRect(*label);
            const int64_t area = int64_t(drawn.width) * drawn.height;
            if (turn < texts.size() && (turn == 0 || area > largest[label].first))
                largest[label] = {area, texts[turn]};
        }
    }
    for (const auto& [label, text] : largest)
        label->SetText(text.second);
    return overflows;
}

class TextFitTest : public ::testing::Test, protected menutest::TScriptedScreens
{
protected:
    void TearDown() override { Release(); }

    // Every overflow on every screen at every scale, one line each.
    std::vector<std::string> WalkEveryScreen(const std::string& language)
    {
        GFX::SetLanguageCode(language);
        // English has a catalog too: some texts of the code are written in German.
        const std::map<std::string, std::string> catalog =
            testsupport::ReadPoCatalog(std::string(MARROWDALE_SOURCE_DIR) + "/data/po/" + language + ".po");
        const auto translate = [&catalog](const std::string& source) {
            const auto found = catalog.find(testsupport::Windows1252ToUtf8(source));
            return found != catalog.end() ? testsupport::Utf8ToWindows1252(found->second) : source;
        };
        testsupport::ScopedTextTranslator translator(translate);

        std::vector<textfit::TShownText> gameTexts = textfit::GameTexts(kDataFolder, language, translate);
        for (const RunTimeText& text : kRunTimeTexts)
            gameTexts.push_back({text.screen, text.tag, translate(text.text) + text.suffix});

        std::vector<std::string> overflows;
        const std::vector<std::string> ids = ScriptScreenIds();
        EXPECT_GT(ids.size(), 40u);
        for (const float scale : kScales) {
            m_now = 1000;
            LoadScripts(kDataFolder, std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)),
                        scale);
            const GFX::TTextFitRules rules{Scaled(kButtonMargin, scale), Scaled(kWidgetMargin, scale),
                                           Scaled(kPanelMargin, scale), Scaled(kScreenMargin, scale)};
            const GFX::TMyRect screenRect(0, 0, surface->GetWidth(), surface->GetHeight());
            const std::string size = std::to_string(surface->GetWidth()) + "x" + std::to_string(surface->GetHeight());
            for (const std::string& id : ids) {
                GFX::TCompositeBlitter* built = screens->CreateScreen(id, *root, 20000);
                if (built == nullptr) {
                    ADD_FAILURE() << id << " does not build at " << size;
                    continue;
                }
                for (const auto& [screen, tag] : kPlacedByTheGame)
                    if (id == screen)
                        built->FindByTag(tag)->MarkObsolete();
                const std::map<GFX::TFontBlitter*, std::vector<std::string>> shown = ShownTexts(*built, id, gameTexts);
                for (const std::string& overflow : OverflowsOfEveryText(*built, shown, screenRect, rules))
                    overflows.push_back(size + " " + id + ": " + overflow);
                // With MARROWDALE_SCREENSHOT_DIR set (tools/screenshots.sh), every screen as walked.
                if (const char* folder = std::getenv("MARROWDALE_SCREENSHOT_DIR");
                    folder != nullptr && *folder != '\0') {
                    // What was walked shows, even where the game shows it later.
                    for (const auto& [label, texts] : shown)
                        for (GFX::TBlitter* item = label; item != nullptr && item != built; item = item->GetParent())
                            item->SetAlpha(1.0f);
                    Frame();
                    Frame();
                    menutest::SaveScreenshot(*surface, "textfit-" + language + "-" + id + "-" + size);
                }
                built->GetParent()->RemoveChild(built);
                GFX::TBlitter::DeleteObsoleteBlitters();
            }
        }
        return overflows;
    }

    testsupport::TempFolder folder{"textfit"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
};

class EnglishTextFitTest : public TextFitTest
{
protected:
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache"};
};

class GermanTextFitTest : public TextFitTest
{
protected:
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache", "de"};
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

TEST_F(EnglishTextFitTest, EveryTextKeepsItsMarginOnEveryScreenAtEverySize)
{
    const std::vector<std::string> overflows = WalkEveryScreen("en");
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts leave their boxes:\n" << Lines(overflows);
}

TEST_F(GermanTextFitTest, EveryTextKeepsItsMarginOnEveryScreenAtEverySize)
{
    const std::vector<std::string> overflows = WalkEveryScreen("de");
    GFX::SetLanguageCode("en");
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts leave their boxes:\n" << Lines(overflows);
}

} // namespace
