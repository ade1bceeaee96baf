/*
 * Collects the texts shown in one language and reports each that contains a variant the glossary
 * rules out. ShownTexts builds a list from catalogs, line files and level lists, every text paired
 * with its source. The parameterized test then runs each variant of that language's terms over the
 * whole list with glossary::Contains. The two tests before it check the parts it rests on: the
 * search, with fixed cases, and the glossary file, by terms it must hold.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PoCatalog.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/whole/catalogs/Glossary.h"

// Everything a player reads names each thing by the one word the glossary beside the catalogs gives
// it: the game's and the crash-report program's catalogs, the statue's sayings, the level names and
// texts and the credits, in both languages.
namespace {
namespace fs = std::filesystem;

const fs::path kSource = MARROWDALE_SOURCE_DIR;

std::vector<glossary::Term> TheGlossary()
{
    return glossary::ParseGlossary(testsupport::ReadWholeFile(kSource / "data/po/glossary.txt"));
}

// The source in where serves the failure message only; the search looks at text alone.
struct ShownText
{
    std::string where;
    std::string text;
};

void AddCatalog(std::vector<ShownText>& texts, const fs::path& path)
{
    // Both programs' catalogs have the same file name, so the folder above po tells them apart:
    // data/po/de.po becomes "de.po of data".
    for (const auto& [id, text] : testsupport::ReadPoCatalog(path))
        texts.push_back(
            {path.filename().string() + " of " + path.parent_path().parent_path().filename().string(), text});
}

// The statue's sayings and the credits are single-byte files, one text a line.
void AddLines(std::vector<ShownText>& texts, const fs::path& path)
{
    // Converted so that an umlaut has the same bytes here as in the UTF-8 catalogs; the search
    // compares bytes beyond ASCII as they are.
    std::istringstream in(testsupport::Windows1252ToUtf8(testsupport::ReadWholeFile(path)));
    for (std::string line; std::getline(in, line);)
        texts.push_back({path.filename().string(), line});
}

// The level lists hold "name.de: ...", "caption.de: ..." and "text.de: ..." per temple and level.
void AddLevelTexts(std::vector<ShownText>& texts, const fs::path& path, const std::string& language)
{
    std::istringstream in(testsupport::ReadWholeFile(path));
    for (std::string line; std::getline(in, line);) {
        const std::string trimmed = glossary::Trimmed(line);
        for (const char* key : {"name.", "caption.", "text."}) {
            // The prefix must open the trimmed line and includes the language, so with "de" the
            // line "name.en: ..." is passed over.
            const std::string prefix = key + language + ":";
            if (trimmed.rfind(prefix, 0) == 0)
                texts.push_back({path.filename().string(), glossary::Trimmed(trimmed.substr(prefix.size()))});
        }
    }
}

// The language code picks the files by name and the keys within the level lists, which hold both
// languages.
std::vector<ShownText> ShownTexts(const std::string& language)
{
    std::vector<ShownText> texts;
    AddCatalog(texts, kSource / "data/po" / (language + ".po"));
    AddCatalog(texts, kSource / "crashreport/po" / (language + ".po"));
    AddLines(texts, kSource / "data" / ("statue-sayings-" + language + ".txt"));
    AddLines(texts, kSource / "data" / ("credits-formatted-" + language + ".txt"));
    for (const char* list : {"quest-levels.txt", "extra-levels.txt"})
        AddLevelTexts(texts, kSource / "data/levels" / list, language);
    return texts;
}

TEST(Glossary, FindsAVariantAsWholeWordsInAnyCase)
{
    struct Case
    {
        const char* text;
        const char* variant;
        bool found;
    };
    // "Reihenfolge" is one word and so no match for "Reihe", while a star accepts any ending:
    // "Feld*" finds "Felder". "leer. Felder" fails because the words of a variant may have only
    // spaces or hyphens between them. "<NROFTILESLEFT>" is a single run of letters, so "tiles" is
    // not found in it.
    const Case cases[] = {
        {"In dieser Reihe ist kein Edelstein.", "Reihe", true},
        {"in derselben Reihenfolge", "Reihe", false},
        {"Platz auf der Festplatte", "Platte", false},
        {"Verfluchte Platten solltest du zerschlagen.", "verflucht*", true},
        {"Du hast zu viele verfluchte Felder ausgelöst", "verflucht* Feld*", true},
        {"mindestens ein leeres Feld", "leer* Feld*", true},
        {"leer. Felder", "leer* Feld*", false},
        {"Die Arcade-Bestenliste", "Arcade*", true},
        {"You can play the quick mode only", "quick mode", true},
        {"a quick-play mode", "quick-play mode", true},
        {"playing quickly", "quick mode", false},
        {"<NROFTILESLEFT> fields", "tiles", false},
        {"Inversion Proability (in %):", "Proability", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glossary::Contains(c.text, c.variant), c.found) << c.variant << " in " << c.text;
}

TEST(Glossary, NamesTheThingsOfBothLanguages)
{
    const std::vector<glossary::Term> terms = TheGlossary();
    // Compares exactly, with case and star, so "Arcade*" must stand in the glossary just so.
    const auto has = [&](const std::string& language, const std::string& word, const std::string& variant) {
        for (const glossary::Term& term : terms)
            if (term.language == language && term.word == word)
                for (const std::string& v : term.variants)
                    if (v == variant)
                        return true;
        return false;
    };
    EXPECT_TRUE(has("de", "Schnellspiel", "Arcade*"));
    EXPECT_TRUE(has("de", "magischer Kleber", "Leim"));
    EXPECT_TRUE(has("de", "Zeile", "Reihe"));
    EXPECT_TRUE(has("en", "arcade", "quick mode"));
    EXPECT_TRUE(has("en", "magic glue", "gem glue"));
    EXPECT_TRUE(has("en", "trap", "cursed"));
}

// The parameter is the language code, as used in file names and in the glossary's section
// headings.
class GlossaryInLanguage : public testing::TestWithParam<const char*>
{
};

TEST_P(GlossaryInLanguage, NoShownTextUsesAVariantOfATerm)
{
    const std::string language = GetParam();
    const std::vector<ShownText> texts = ShownTexts(language);
    // A nearly empty list would let the loops below pass without checking much.
    ASSERT_GT(texts.size(), 500u) << "the catalogs, sayings, credits and levels of " << language;
    int terms = 0;
    for (const glossary::Term& term : TheGlossary()) {
        // A word ruled out in one language may be right in the other, so each language is held to
        // its own terms only.
        if (term.language != language)
            continue;
        ++terms;
        for (const std::string& variant : term.variants)
            for (const ShownText& shown : texts)
                EXPECT_FALSE(glossary::Contains(shown.text, variant))
                    << "say \"" << term.word << "\", not \"" << variant << "\" (" << shown.where << "): " << shown.text;
    }
    // Without this, a missing or renamed language section would leave no variants to search for
    // and the test would pass.
    EXPECT_GE(terms, 4) << "the glossary's terms of " << language;
}

// Each language runs as a test of its own, so a failed ASSERT in one does not stop the other.
INSTANTIATE_TEST_SUITE_P(BothLanguages, GlossaryInLanguage, testing::Values("de", "en"));

} // namespace
