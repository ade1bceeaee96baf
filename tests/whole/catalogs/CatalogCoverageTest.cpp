/*
 * Gathers the texts that the sources under engine and game and the scripts under data look up, and
 * checks that en.po and de.po each hold a non-empty msgstr for them. EverythingLookedUp hands each
 * file to ScanCode or ScanScript, which fill one LookedUp with the texts read from literals and
 * with the names of files whose argument is not a plain literal. For those files the first test
 * merges in the sets from ComputedTexts, found by path relative to the source root. Comparison is
 * in UTF-8, so texts from code pass through Latin1ToUtf8 first. The second test tries ScanCode on
 * a small sample file.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "engine/resources/ResManager.h"
#include "game/play/tutorial/TutorialTexts.h"
#include "game/screens/StatueRules.h"
#include "game/screens/TempleMapRules.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/ScopedHooks.h"

// Every text the game looks up in its catalogs must be in the English and the German one: a missing
// entry shows a player the source text, which for some texts is German.
namespace {
namespace fs = std::filesystem;
using Catalog = std::map<std::string, std::string>;

const fs::path kSource = MARROWDALE_SOURCE_DIR;

// The code's texts are single-byte (Windows-1252, which agrees with Latin-1 on every letter it uses);
// the catalogs are UTF-8.
std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    // The bytes must be unsigned: as a signed char, 0xFC would be negative, pass the test below
    // 0x80 and go out unconverted.
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // The top two bits go into the lead byte and the low six into the next: 0xFC gives
            // 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A C string literal's body (without its quotes) with its escapes resolved.
std::string Unescape(const std::string& body)
{
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        // A backslash that ends the body has nothing to escape and is kept as it is.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char e = body[++i];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // Takes at most two hex digits, so in f\xFCnf it reads FC and leaves i on the C; the
            // loop's own step then moves on to the n.
            size_t end = i + 1;
            while (end < body.size() && end < i + 3 && std::isxdigit(static_cast<unsigned char>(body[end])))
                ++end;
            out += char(std::stoi(body.substr(i + 1, end - i - 1), nullptr, 16));
            i = end - 1;
            break;
        }
        default:
            // Covers the escaped quote and the escaped backslash: the backslash goes, the
            // character behind it stays.
            out += e;
            break;
        }
    }
    return out;
}

// msgid -> msgstr of a .po file, header left out.
Catalog ReadCatalog(const fs::path& path)
{
    Catalog catalog;
    std::istringstream in(testsupport::ReadWholeFile(path));
    // current points at the string that a quoted line without a keyword continues, id or str; null
    // means no entry has begun.
    std::string line, id, str, *current = nullptr;
    // Stores the finished entry and resets for the next one. The header has an empty msgid, so the
    // test on id drops it; a repeated msgid overwrites the earlier text.
    const auto flush = [&] {
        if (!id.empty())
            catalog[id] = str;
        id.clear();
        str.clear();
        current = nullptr;
    };
    // Matches a whole line: a msgid, a msgstr or a bare quoted continuation. Comments and blank
    // lines do not match and are skipped.
    const std::regex quoted(R"re(^(msgid|msgstr)?\s*"(.*)"\s*$)re");
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_match(line, match, quoted)) {
            continue;
        }
        // A new msgid is the sign that the entry before it is complete, since its msgstr may run
        // over several lines.
        if (match[1] == "msgid") {
            flush();
            current = &id;
        } else if (match[1] == "msgstr") {
            current = &str;
        }
        if (current != nullptr)
            *current += Unescape(match[2]);
    }
    // No msgid follows the last entry, so without this call it would be lost.
    flush();
    return catalog;
}

// Both scanners add to the same object. As these are sets, a text looked up in several places is
// checked once.
struct LookedUp
{
    std::set<std::string> texts;    // UTF-8
    std::set<std::string> computed; // files whose looked-up text is built at run time
};

// Texts of TranslateText calls whose argument is string literals only; other calls name their file.
void ScanCode(const fs::path& file, LookedUp& found)
{
    const std::string text = testsupport::ReadWholeFile(file);
    const std::string call = "TranslateText(";
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the file.
        const size_t lineStart = text.rfind('\n', at) + 1;
        const std::string before = text.substr(lineStart, at - lineStart);
        if (before.find("//") != std::string::npos || before.find("std::string ") != std::string::npos)
            continue; // a comment or the declaration
        std::string literal;
        bool onlyLiterals = true;
        size_t i = at + call.size();
        // Walks the argument up to the closing parenthesis. One inside a literal does not end it,
        // because the body jumps over each literal whole; neighbouring literals are joined as the
        // language joins them.
        for (; i < text.size() && text[i] != ')'; ++i) {
            const char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c)))
                continue;
            // Anything but a quote, such as a variable or an operator, means the text is not known
            // from the source alone. Literals collected up to here are then dropped and the file
            // is named instead.
            if (c != '"') {
                onlyLiterals = false;
                break;
            }
            // Steps two characters over a backslash, so that an escaped quote does not end the
            // literal.
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            literal += Unescape(text.substr(i + 1, end - i - 1));
            i = end;
        }
        // An empty argument counts as computed too, because it gives no text to check.
        if (onlyLiterals && !literal.empty())
            found.texts.insert(Latin1ToUtf8(literal));
        else
            found.computed.insert(fs::relative(file, kSource).generic_string());
    }
}

std::string XmlUnescape(std::string text)
{
    // The ampersand must come last: replaced first, "&amp;lt;" would become "&lt;" and then "<",
    // though it stands for the text "&lt;".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},   {"&gt;", ">"},   {"&quot;", "\""},
                                                            {"&apos;", "'"}, {"&#10;", "\n"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Whole attribute values "_(text)" of the screen and resource scripts.
void ScanScript(const fs::path& file, LookedUp& found)
{
    const std::string text = testsupport::ReadWholeFile(file);
    // The closing parenthesis must stand right before the closing quote, so a text may hold
    // parentheses itself: "_(Quit (now))" gives Quit (now).
    const std::regex translated(R"re("_\(([^"]*)\)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), translated), end; it != end; ++it)
        if ((*it)[1].length() > 0)
            found.texts.insert(XmlUnescape((*it)[1]));
}

// What the code looks up in the calls that build their text at run time, found by running them.
std::map<std::string, std::set<std::string>> ComputedTexts()
{
    // The keys must be spelled as ScanCode spells them: relative to the source root, with forward
    // slashes.
    std::map<std::string, std::set<std::string>> texts;
    std::set<std::string> seen;
    {
        // Notes each text asked for and hands it back unchanged. The set is declared outside this
        // block, so it outlives the recorder that refers to it.
        const testsupport::ScopedTextTranslator recorder([&seen](const std::string& source) {
            seen.insert(Latin1ToUtf8(source));
            return source;
        });
        const TOutOfDiskSpaceException outOfSpace;
        // The exchange empties the set as it hands it over, so that the next file's texts start
        // from nothing.
        texts["engine/foundation/Exceptions.cpp"] = std::exchange(seen, {});
        for (int value = -1; value <= 13; ++value)
            NumberToWord(value);
        texts["engine/foundation/StringUtils.cpp"] = std::exchange(seen, {});
    }

    // The graphics error names the maker's web address inside its text.
    texts["engine/resources/ScriptParser.cpp"] = {
        std::string("A critical error occurred while trying to load the graphics. Please try again. If this should "
                    "not help, try uninstalling the game and installing the latest version from ") +
        GFX::TResManager::kDefaultMakerWebAddress +
        ".\nIf this should not help either, then please visit our website to get technical support and mention "
        "error code above. Thanks in advance for your help!"};
    // The front-end screens pass their texts through ScreenText; a player-name problem's text comes from
    // PlayerNameProblemText. Written as in the code, in its single-byte encoding.
    std::set<std::string>& screens = texts["game/screens/ScreenServices.cpp"];
    // ScanCode searches for "TranslateText(" alone, so a text given to ScreenText has to be listed
    // here to be checked. The word with \xFC before "bte" is split in two literals because a hex
    // escape runs on through every hex digit, and b is one.
    for (const char* source : {
             "That player profile already exists",
             "You must enter your name.",
             "That name is too long.",
             "A name cannot contain / \\ or :",
             "A name cannot begin with a dot.",
             "Too many Profiles!",
             "There is only room for ",
             " player profiles. Please delete an old profile before adding a new one.",
             "Can't Delete Profile",
             "You cannot delete all profiles. There must always be at least one profile left",
             "Are you sure?",
             "Do you really want to delete the user profile <PLAYERNAME>? All game progress will be lost forever!",
             "Du kannst den Schnellspielmodus erst spielen, wenn du die ersten <NUMLEVEL> R\xE4tsel der normalen "
             "Schatzsuche gel\xF6st hast.",
             "Version ",
             "Glad to have you back on our expedition, <PLAYERNAME>!",
             "Welcome to Marrowdale, <PLAYERNAME>!",
             "Click here if you are not <PLAYERNAME>",
             "Welcome to our expedition, <PLAYERNAME>!",
             "The expedition is not ready yet",
             "The temples are still being uncovered. Come back soon, <PLAYERNAME>!",
             "Resume Latest Puzzle?",
             "The game was closed while you were solving a puzzle. Would you like to resume that puzzle or start "
             "fresh?",
             "You left a puzzle unfinished. Would you like to resume that puzzle or start fresh?",
             "Resume",
             "Restart",
             "Nur f\xFCr ge\xFC"
             "bte Schatzj\xE4ger!",
             "Damaged puzzle",
             "The puzzle <LEVEL> is damaged and cannot be played. Installing the game anew repairs it.",
         })
        screens.insert(Latin1ToUtf8(source));
    // The temple map and the statue speak through ScreenText too.
    for (const std::vector<std::string>& list : {NoNo::TempleMapCatalogTexts(), NoNo::StatueCatalogTexts()})
        for (const std::string& source : list)
            screens.insert(Latin1ToUtf8(source));
    // The tutorials' texts are a table of their own.
    std::set<std::string>& tutorial = texts["game/play/tutorial/TutorialTexts.cpp"];
    // Runs up to kCount, so a text added to that table is checked without a change here.
    for (std::size_t index = 0; index < NoNo::TTutorialTexts::kCount; ++index)
        tutorial.insert(Latin1ToUtf8(NoNo::TTutorialTexts::Source(NoNo::TTutorialText(index))));
    // The scripts' "_(…)" values, scanned from the scripts themselves.
    texts["engine/datafiles/XMLScriptParserBase.cpp"] = {};
    return texts;
}

// The code folders are searched with their subfolders, the data folder only at its top level.
LookedUp EverythingLookedUp()
{
    LookedUp found;
    for (const char* folder : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const fs::path& path = entry.path();
            if (path.filename() == "Translation.cpp" || path.filename() == "Translation.h")
                continue;
            if (path.extension() == ".cpp" || path.extension() == ".h")
                ScanCode(path, found);
        }
    }
    for (const auto& entry : fs::directory_iterator(kSource / "data")) {
        // Compares the whole file name because extension() would give just ".in" for a name ending
        // in ".krc.in".
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".kss") || name.ends_with(".krc") || name.ends_with(".krc.in"))
            ScanScript(entry.path(), found);
    }
    return found;
}
} // namespace

TEST(CatalogCoverageTest, EveryLookedUpTextHasAnEntryInBothCatalogs)
{
    LookedUp found = EverythingLookedUp();
    const auto computed = ComputedTexts();
    // Only files the scan has named are merged: the entry of a file without a computed call in it
    // adds nothing to the check.
    for (const std::string& file : found.computed) {
        const auto known = computed.find(file);
        // The key alone satisfies this, so a file may have an empty set when its texts are
        // gathered elsewhere, as for the script parser.
        ASSERT_NE(known, computed.end()) << file << " looks up a text built at run time; add it to ComputedTexts";
        found.texts.insert(known->second.begin(), known->second.end());
    }
    // Guards against a scan that finds next to nothing, with which the loops below would pass
    // without checking much.
    ASSERT_GT(found.texts.size(), 10u);

    for (const char* language : {"en", "de"}) {
        const Catalog catalog = ReadCatalog(kSource / "data/po" / (std::string(language) + ".po"));
        for (const std::string& text : found.texts) {
            // An entry with an empty msgstr fails just like a missing one. EXPECT lets the loop go
            // on, so one run lists all the gaps.
            const auto entry = catalog.find(text);
            EXPECT_TRUE(entry != catalog.end() && !entry->second.empty())
                << language << ".po has no translation of \"" << text << "\"";
        }
    }
}

TEST(CatalogCoverageTest, TheScannerFindsLiteralAndComputedLookUps)
{
    // The process id keeps test programs running at the same time from writing to each other's
    // sample.
    const fs::path file = fs::temp_directory_path() / ("catalog-scan-sample-" + std::to_string(::getpid()) + ".cpp");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before ScanCode reads it. The sample has a literal split over two lines, a hex escape and a
    // call in a comment.
    std::ofstream(file) << "auto a = GFX::TranslateText(\"Two \"\n    \"lines\\r\\n\");\n"
                           "auto b = TranslateText(\"f\\xFCnf\");\n"
                           "// TranslateText(\"only a comment\")\n";
    LookedUp found;
    ScanCode(file, found);
    EXPECT_EQ(found.texts, (std::set<std::string>{"Two lines\r\n", "f\xC3\xBCnf"}));
    EXPECT_TRUE(found.computed.empty());

    // Opening the file again replaces its content, while found keeps the results of the first
    // scan.
    std::ofstream(file) << "auto c = TranslateText(words[value]);\n";
    ScanCode(file, found);
    // Checks the number only, as the recorded name is the path from the source root to the
    // temporary folder and differs between machines.
    EXPECT_EQ(found.computed.size(), 1u);
    fs::remove(file);
}
