#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

// The German texts speak to the player one way throughout: "du" in lower case inside a sentence, never
// the polite "Sie", and every thing by one name.
namespace {

// The translations of a German catalog, each joined from its quoted lines: the game's, unless the
// crash-report program's is asked for.
std::vector<std::string> GermanTranslations(const char* catalog = "data/po/de.po")
{
    std::ifstream in(std::filesystem::path(MARROWDALE_SOURCE_DIR) / catalog);
    std::vector<std::string> texts;
    bool inTranslation = false;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find('"');
        const auto last = line.rfind('"');
        if (line.rfind("msgstr", 0) == 0) {
            inTranslation = true;
            texts.emplace_back();
        } else if (line.empty() || line[0] != '"') {
            inTranslation = false;
        }
        if (inTranslation && first != std::string::npos && last > first)
            texts.back() += line.substr(first + 1, last - first - 1);
    }
    return texts;
}

TEST(GermanWording, SpeaksToThePlayerAsDuInLowerCaseInsideASentence)
{
    const std::vector<std::string> texts = GermanTranslations();
    ASSERT_GT(texts.size(), 100u);
    // A capital form after a letter, digit or comma stands inside a sentence.
    const std::regex capitalDu(R"([[:alnum:],] +(Du|Dir|Dich|Dein|Deine|Deinen|Deinem|Deiner|Deines)\b)");
    const std::regex polite(R"([[:alnum:],] +(Sie|Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres)\b)");
    for (const std::string& text : texts) {
        EXPECT_FALSE(std::regex_search(text, capitalDu)) << text;
        EXPECT_FALSE(std::regex_search(text, polite)) << text;
    }
}

// The crash-report program belongs to the game and speaks to the player as the game does; its labels
// start with the possessive, so any polite form counts, at the start of a text too.
TEST(GermanWording, TheCrashReportProgramSpeaksToThePlayerAsDuToo)
{
    const std::vector<std::string> texts = GermanTranslations("crashreport/po/de.po");
    ASSERT_GT(texts.size(), 10u);
    const std::regex polite(R"((^|[^[:alpha:]])(Sie|Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres)\b)");
    const std::regex du(R"(\b(du|dein|deine|deinen|deiner|Dein|Deine)\b)");
    bool saysDu = false;
    for (const std::string& text : texts) {
        EXPECT_FALSE(std::regex_search(text, polite)) << text;
        saysDu = saysDu || std::regex_search(text, du);
    }
    EXPECT_TRUE(saysDu);
}

TEST(GermanWording, NamesEachThingOneWay)
{
    struct Case
    {
        const char* avoided;
        const char* instead;
    };
    const Case cases[] = {{"Tipptaler", "Eulentaler"}, {"ausknopf", "Maustaste"}, {"Bildschwelle", "Bildtoleranz"}};
    for (const std::string& text : GermanTranslations()) {
        for (const Case& c : cases)
            EXPECT_EQ(text.find(c.avoided), std::string::npos) << "say \"" << c.instead << "\": " << text;
    }
}

} // namespace
