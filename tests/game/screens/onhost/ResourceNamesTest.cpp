// The resource scripts the game loads at its start name every resource once: a name that two scripts
// share puts the later picture in the place of the earlier one for every screen that shows it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";

// In the order the loading screen builds them.
const char* const kStartScripts[] = {
    "resources-loadingwindow.krc", "numerics.krc",    "resources-processed.krc", "fonts.krc",
    "resources-frontend.krc",      "game-screen.krc", "board-particles.krc",     "resources-temple.krc"};

// The resource names the items of a script register: "resname" for pictures and masks read from files
// (whose "name" is the file), "name" for collection items, animations and fonts (a font's plain and
// strong sheets share their name).
void CollectNames(const TiXmlElement& element, const std::string& script, std::map<std::string, std::string>& owners,
                  std::vector<std::string>& repeated)
{
    const std::string kind = element.ValueStr();
    const char* name = element.Attribute(kind == "alpha" || kind == "jpgres" ? "resname" : "name");
    // A collection's own name is no resource: its items are.
    if (name != nullptr && kind != "dibcollection" && kind != "render") {
        const auto [owner, added] = owners.emplace(name, script);
        if (!added && !(kind == "fontres" && owner->second == script))
            repeated.push_back(std::string(name) + " in " + owner->second + " and " + script);
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        CollectNames(*child, script, owners, repeated);
}

TEST(ResourceNamesTest, TheScriptsLoadedAtTheStartNameEveryResourceOnce)
{
    std::map<std::string, std::string> owners;
    std::vector<std::string> repeated;
    for (const char* script : kStartScripts) {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(kDataFolder + script)) << script;
        CollectNames(*document.RootElement(), script, owners, repeated);
    }
    EXPECT_GT(owners.size(), 500u);
    EXPECT_TRUE(repeated.empty()) << ::testing::PrintToString(repeated);
}

} // namespace
