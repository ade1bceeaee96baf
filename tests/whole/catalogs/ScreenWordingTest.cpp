#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/support/ReadWholeFile.h"

// A thing the screens name is named one way on all of them: the button that leads to the main menu
// reads the same in the game menus, the tutorial's menu and the high-score table.
namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(ScreenWording, NoTwoTextsOfTheScreenScriptDifferOnlyInCase)
{
    const std::string script =
        testsupport::ReadWholeFile(std::filesystem::path(MARROWDALE_SOURCE_DIR) / "data/screens-processed.kss");
    ASSERT_FALSE(script.empty());
    std::map<std::string, std::set<std::string>> spellings;
    const std::regex text(R"re(text="_\(([^"]*)\)")re");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), text); it != std::sregex_iterator(); ++it)
        spellings[Lower((*it)[1].str())].insert((*it)[1].str());
    ASSERT_TRUE(spellings.contains("main menu")) << "the game menus lead to the main menu";
    for (const auto& [key, forms] : spellings) {
        std::string all;
        for (const std::string& form : forms)
            all += " \"" + form + "\"";
        EXPECT_EQ(forms.size(), 1u) << "one wording of" << all;
    }
}

} // namespace
