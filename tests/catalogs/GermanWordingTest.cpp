#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

// The German texts speak to the player one way throughout: "du" in lower case inside a sentence, never
// the polite "Sie", and every thing by one name.
namespace {

// The translations of the German catalog, each joined from its quoted lines.
std::vector<std::string> GermanTranslations()
{
    std::ifstream in(std::filesystem::path(MARROWDALE_SOURCE_DIR) / "data/po/de.po");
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
