/*
 * Collects what the game writes into its labels at run time as a flat list of screen, tag and
 * text, so that each wording can be put into its label and measured. GameTexts gathers the texts
 * from the pedestal's panel, the statue, the box titles and the large box's notices, in that
 * order. Panel texts come from the game's own rules, run on a made-up profile, and statue texts
 * from its catalog list and sayings, while titles and notices stand in tables here. The caller's
 * translate function turns source wordings into the language under test, and each helper applies
 * it before its texts reach the list.
 */
#include "tests/whole/textfit/GameTexts.h"

#include "engine/widgets/LCDBlitter.h"
#include "game/model/ProfileState.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/screens/StatueRules.h"
#include "game/screens/TempleMapRules.h"

namespace textfit {
namespace {

const char* const kTempleScreen = "s5_tempelauswahlscreen";

// The titles of the boxes the game opens besides those the walk lists itself, by the box's screen.
const std::pair<const char*, const char*> kBoxTitles[] = {
    {"501_messsageboxok", "Progress not saved"},
    {"501_messsageboxok", "Profiles restored"},
    {"504_messsageboxoklarge", "Progress not saved"},
    {"504_messsageboxoklarge", "Profiles restored"},
    {"504_messsageboxoklarge", "Saved players unreadable"},
    {"504_messsageboxoklarge", "Settings not saved"},
    {"504_messsageboxoklarge", "Damaged puzzle"},
    {"501_messsageboxok", "Sorting done!"},
    {"501_messsageboxok", "Sorting failed for some files!"},
    {"503_messsageboxchoice", "Oh no..."},
    {"503_messsageboxchoice", "Resume Latest Puzzle?"},
    {"503_messsageboxchoice", "Quit without saving?"},
};

// The notices of the large box with what the game fills in: a player's usual folders, and the longest
// reason (translated as well) where a reason is given.
struct TNoticeMessage
{
    // The source wording, which is also the catalog key: it is looked up with its placeholders
    // still in, so they must stand here exactly as the catalog has them.
    const char* text;
    // Pairs of placeholder and value, put in one after another in this order.
    std::vector<std::pair<std::string, std::string>> filled;
};

const char* const kLongestReason = "Something that is not the game's file stands in its place.";

const TNoticeMessage kNoticeMessages[] = {
    {"Your progress could not be saved. <REASON> The game keeps it and tries again at the next save and when you "
     "quit.",
     {{"<REASON>", kLongestReason}}},
    {"The file with the players' progress was damaged. It was kept as <FILE> and the last backup was loaded; "
     "progress since then may be missing.",
     {{"<FILE>", "~/.local/share/marrowdale/\nprofiles_backupv2.bad2"}}},
    {"The file with the players' progress, <FILE>, cannot be read. The last backup was loaded; progress since then "
     "may be missing.",
     {{"<FILE>", "~/.local/share/marrowdale/profilesv2"}}},
    {"The saved players and their backup cannot be read. The damaged files were kept in <FOLDER>\n<FILES>\nA new "
     "player can start now.",
     {{"<FOLDER>", "~/.local/share/marrowdale/"}, {"<FILES>", "profilesv2.bad2\nprofiles_backupv2.bad2"}}},
    {"The settings cannot be saved in <FILE>. <REASON> Changes to them last until you quit.",
     {{"<FILE>", "~/.config/marrowdale/settings"}, {"<REASON>", kLongestReason}}},
};

// Translates each notice first and fills it afterwards, because the catalog knows only the wording
// with placeholders.
std::vector<std::string> NoticeMessages(const TTranslate& translate)
{
    std::vector<std::string> texts;
    for (const TNoticeMessage& notice : kNoticeMessages) {
        std::string text = translate(notice.text);
        for (const auto& [placeholder, value] : notice.filled) {
            // Only the first occurrence is replaced, and a translation that lacks the placeholder
            // stays as it is.
            const std::size_t at = text.find(placeholder);
            // A reason is a sentence with a translation of its own; paths and file names go in
            // unchanged.
            if (at != std::string::npos)
                text.replace(at, placeholder.size(), placeholder == "<REASON>" ? translate(value) : value);
        }
        texts.push_back(text);
    }
    return texts;
}

// What the pedestal's panel shows over a whole quest: each temple's name with its last level, each
// temple's bonus level, every rank and the largest gem count and score a player reaches.
std::vector<std::string> PanelTexts(const std::string& dataFolder, const std::string& languageCode,
                                    const TTranslate& translate)
{
    // The callbacks below hold references to these two indexes, so the indexes must live as long
    // as the sources are used.
    const NoNo::TTempleIndex temples(dataFolder);
    const NoNo::TRankIndex ranks(dataFolder);
    NoNo::TPanelSources sources;
    sources.translate = translate;
    sources.templeName = [&temples, &languageCode](int32_t temple) {
        return temples.GetTempleName(temple, languageCode);
    };
    sources.rankTitle = [&ranks](int32_t rank) { return ranks.GetRank(rank)->title; };
    sources.groupedNumber = [](uint32_t value) { return GFX::FormatWithDigitGroups(int64_t(value)); };

    std::vector<std::string> texts;
    NoNo::TProfileState profile;
    profile.totalGems = 99999;
    profile.totalScore = 99999999;
    // Temple 0 gets no second text, since its multiple would be 0, a player who has solved
    // nothing. Three temples therefore give 3 + 2 = 5 texts.
    for (int32_t temple = 0; temple < temples.GetTempleCount(); ++temple) {
        profile.levelsSolved = temple * NoNo::TProfileState::kLevelsPerTemple + 13;
        texts.push_back(NoNo::PanelTick(5, profile, false, sources).text);
        if (temple > 0) {
            profile.levelsSolved = temple * NoNo::TProfileState::kLevelsPerTemple;
            texts.push_back(NoNo::PanelTick(5, profile, true, sources).text);
        }
    }
    // The profile's own rank is the counter, so every tick sees the next rank; the loop leaves it
    // at GetRankCount().
    for (profile.rank = 0; profile.rank < ranks.GetRankCount(); ++profile.rank)
        texts.push_back(NoNo::PanelTick(1, profile, false, sources).text);
    texts.push_back(NoNo::PanelTick(3, profile, false, sources).text);
    texts.push_back(NoNo::PanelScoreText(profile, sources));
    return texts;
}

// Everything the statue says: its texts from the catalog and the sayings of the language.
std::vector<std::string> StatueTexts(const std::string& dataFolder, const std::string& languageCode,
                                     const TTranslate& translate)
{
    std::vector<std::string> texts;
    // The bubble test looks at the source wording, before translation.
    for (const std::string& text : NoNo::StatueCatalogTexts())
        if (NoNo::ShowsBubble(text))
            texts.push_back(translate(text));
    // The sayings are loaded for the language already and so are not translated.
    for (const std::string& saying : NoNo::LoadStatueSayings(dataFolder, languageCode))
        if (NoNo::ShowsBubble(saying))
            texts.push_back(saying);
    return texts;
}

} // namespace

std::vector<TShownText> GameTexts(const std::string& dataFolder, const std::string& languageCode,
                                  const TTranslate& translate)
{
    std::vector<TShownText> shown;
    // Both labels get every panel text: with 3 temples and 4 ranks, 5 + 4 + 2 = 11 texts make 22
    // entries.
    for (const std::string& text : PanelTexts(dataFolder, languageCode, translate))
        for (const char* tag : {"bigheadsockel1", "bigheadsockel2"})
            shown.push_back({kTempleScreen, tag, text});
    for (const std::string& text : StatueTexts(dataFolder, languageCode, translate))
        shown.push_back({kTempleScreen, "statuetext", text});
    for (const auto& [screen, title] : kBoxTitles)
        shown.push_back({screen, "title", translate(title)});
    // These come back translated and filled, so they must not go through translate again.
    for (const std::string& message : NoticeMessages(translate))
        shown.push_back({"504_messsageboxoklarge", "message", message});
    return shown;
}

} // namespace textfit
