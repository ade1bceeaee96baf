// Inside the play library its folders stand in layers too: the rules of play at the bottom, what the
// game screen shows of them above, the states that run a level on top and the tutorials over those.
// The build cannot see this order (it is one library), so this test reads it from the includes.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/whole/layers/IncludeDiscipline.h"

namespace {
using layers::Report;
using layers::WriteFile;

const layers::FolderRanks kPlayRanks = {
    {"rules", "layout"},
    {"effects", "hud", "professor", "tally"},
    {"states"},
    {"tutorial"},
};

// The rules of play report what happens and leave its looks to the view: they never reach the board's
// looks, the renderer or the window toolkit, whatever the play library links.
const std::vector<std::string> kNeverBelowTheRules = {"game/boardview/", "engine/render/", "SDL"};

std::string Key(const layers::IncludeViolation& violation)
{
    return violation.file + " -> " + violation.include;
}

TEST(PlayFoldersTest, NoFolderOfPlayIncludesOneAboveIt)
{
    const auto violations = layers::FindFolderOrderViolations(MARROWDALE_SOURCE_DIR, "game/play", "play", kPlayRanks);
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

TEST(PlayFoldersTest, TheRulesOfPlayReachNoLooksRendererOrWindow)
{
    const auto violations =
        layers::FindForbiddenIncludes(MARROWDALE_SOURCE_DIR, "game/play/rules", "play", kNeverBelowTheRules);
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

TEST(PlayFoldersTest, FindsEveryForbiddenIncludeOfTheRules)
{
    testsupport::TempFolder folder("playrules");
    const std::filesystem::path root = folder.Path();
    WriteFile(root, "lib/looks/Looks.h", "#pragma once\n#include \"engine/render/Blitter.h\"\n");
    WriteFile(root, "lib/rules/Field.cpp", "#include \"lib/rules/Rule.h\"\n#include \"lib/looks/Looks.h\"\n");
    WriteFile(root, "lib/rules/Rule.h", "#pragma once\n#include \"../looks/Looks.h\"\n#include <vector>\n");
    WriteFile(root, "lib/rules/deeper/Deep.cpp", "  #  include \"engine/render/Blitter.h\"\n");
    WriteFile(root, "lib/rules/Window.cpp", "#include <SDL/SDL.h>\n#include \"SDL_mixer.h\"\n");
    WriteFile(root, "lib/rules/Fine.cpp",
              "#include \"lib/rules/Rule.h\"\n#include \"lib/model/Board.h\"\n#include \"engine/renderless/X.h\"\n"
              "#include <string>\n// #include \"lib/looks/Looks.h\" once\n");
    const std::vector<std::string> forbidden = {"lib/looks/", "engine/render/", "SDL"};

    const char* const expected[] = {
        "lib/rules/Field.cpp -> lib/looks/Looks.h",             // as written
        "lib/rules/Rule.h -> ../looks/Looks.h",                 // as the file it names
        "lib/rules/deeper/Deep.cpp -> engine/render/Blitter.h", // in a folder below, not on disk
        "lib/rules/Window.cpp -> SDL/SDL.h",                    // in angle brackets
        "lib/rules/Window.cpp -> SDL_mixer.h",                  //
    };
    const std::set<std::string> wanted(std::begin(expected), std::end(expected));
    std::set<std::string> found;
    for (const auto& violation : layers::FindForbiddenIncludes(root, "lib/rules", "lib", forbidden))
        found.insert(Key(violation));
    EXPECT_EQ(found, wanted);
}

TEST(PlayFoldersTest, FindsEveryWayOutOfTheOrder)
{
    testsupport::TempFolder folder("playfolders");
    const std::filesystem::path root = folder.Path();
    WriteFile(root, "lib/low/Low.h", "#pragma once\n");
    WriteFile(root, "lib/low/Low.cpp", "#include \"lib/low/Low.h\"\n#include \"lib/top/Top.h\"\n");
    WriteFile(root, "lib/left/Left.h", "#pragma once\n#include \"lib/low/Low.h\"\n#include \"lib/right/Right.h\"\n");
    WriteFile(root, "lib/right/Right.h", "#pragma once\n#include \"lib/left/Left.h\"\n");
    WriteFile(root, "lib/right/Right.cpp", "#include \"Right.h\"\n#include \"lib/top/Top.h\"\n");
    WriteFile(root, "lib/side/Side.h", "#pragma once\n#include \"lib/left/Left.h\"\n#include <vector>\n");
    WriteFile(root, "lib/top/Top.h", "#pragma once\n#include \"lib/side/Side.h\"\n#include \"../low/Low.h\"\n");
    WriteFile(root, "lib/top/Top.cpp", "#include \"lib/top/Top.h\"\n#include \"Generated.h\"\n");
    WriteFile(root, "lib/stray/Stray.h", "#pragma once\n");
    WriteFile(root, "lib/Library.h", "#pragma once\n#include \"lib/top/Top.h\"\n");
    const layers::FolderRanks ranks = {{"low"}, {"left", "right", "side"}, {"top"}};

    struct Expected
    {
        const char* file;
        const char* include;
    };
    const Expected expected[] = {
        {"lib/low/Low.cpp", "lib/top/Top.h"},     // up two ranks
        {"lib/right/Right.cpp", "lib/top/Top.h"}, // up one rank
        {"lib/left/Left.h", "lib/right/Right.h"}, // peers both ways: each side is named
        {"lib/right/Right.h", "lib/left/Left.h"}, //
        {"lib/stray/Stray.h", ""},                // a folder no rank names
    };
    std::set<std::string> wanted;
    for (const Expected& e : expected)
        wanted.insert(std::string(e.file) + " -> " + e.include);
    const auto violations = layers::FindFolderOrderViolations(root, "lib", "lib", ranks);
    std::set<std::string> found;
    for (const auto& violation : violations)
        found.insert(Key(violation));
    EXPECT_EQ(found, wanted) << Report(violations);
}

} // namespace
