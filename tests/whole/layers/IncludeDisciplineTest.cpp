/*
 * Holds the project's own build graph and source tree to the layering rules, then tries the
 * checker itself on a made-up tree and on a faulty graph line. The first three tests read the
 * graph file that MARROWDALE_BUILD_GRAPH names and look at includes, at all the model reaches
 * through links, and at single direct links. The last two bring their own text and files, so the
 * project's graph does not affect them. No state passes between tests.
 */
#include "tests/whole/layers/IncludeDiscipline.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "tests/support/TempFolder.h"

using layers::Report;
using layers::WriteFile;

TEST(IncludeDisciplineTest, EveryIncludeStaysInsideWhatItsTargetLinks)
{
    std::ifstream in(MARROWDALE_BUILD_GRAPH);
    // Ends the test here, so a graph file that did not open is reported by its path and not by
    // what follows from reading it.
    ASSERT_TRUE(in) << MARROWDALE_BUILD_GRAPH;
    const layers::BuildGraph graph = layers::ReadBuildGraph(in);
    // The graph holds the whole house, the window-free model among it.
    for (const char* name : {"platform", "foundation", "audio", "motion", "render", "resources", "widgets", "particles",
                             "screenscript", "host", "menus", "model", "gameapp", "crashreport_core"})
        ASSERT_EQ(graph.count(name), 1u) << name;

    const auto violations = layers::FindIncludeViolations(graph, MARROWDALE_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

TEST(IncludeDisciplineTest, TheModelLinksNothingThatNeedsAWindow)
{
    std::ifstream in(MARROWDALE_BUILD_GRAPH);
    const layers::BuildGraph graph = layers::ReadBuildGraph(in);
    // Both the result and the visited mark: a target reached by two paths is expanded once, and a
    // cycle of links would still end.
    std::set<std::string> linked;
    std::vector<std::string> pending{"model"};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        // at() throws std::out_of_range for a name without an entry, so every link followed must
        // name a target of the graph.
        for (const std::string& link : graph.at(current).links)
            if (linked.insert(link).second)
                pending.push_back(link);
    }
    for (const char* windowed : {"host", "menus", "screens", "gameapp", "platform_wx", "marrowdale_wx"})
        EXPECT_EQ(linked.count(windowed), 0u) << windowed;
}

// The sound sits between the core services and what plays it: the core services link no sound, and
// the widgets and the host reach the sound player through the engine's audio library.
TEST(IncludeDisciplineTest, TheEnginesSoundIsALibraryAboveTheCoreServices)
{
    std::ifstream in(MARROWDALE_BUILD_GRAPH);
    const layers::BuildGraph graph = layers::ReadBuildGraph(in);
    // Sees direct links only, unlike the walk above: a target reached through another one gives
    // false.
    const auto links = [&graph](const std::string& from, const std::string& to) {
        const std::vector<std::string>& all = graph.at(from).links;
        return std::find(all.begin(), all.end(), to) != all.end();
    };
    EXPECT_FALSE(links("foundation", "audio"));
    EXPECT_FALSE(links("foundation", "platform_audio"));
    EXPECT_TRUE(links("audio", "foundation"));
    EXPECT_TRUE(links("audio", "platform_audio"));
    EXPECT_TRUE(links("widgets", "audio"));
    EXPECT_TRUE(links("host", "audio"));
}

TEST(IncludeDisciplineTest, FindsEveryKindOfForbiddenInclude)
{
    testsupport::TempFolder folder("layers");
    const std::filesystem::path root = folder.Path();
    // app reaches low through high, while nothing links side or core.
    const std::string graphText = "target low library lib/low\n"
                                  "source low lib/low/Low.cpp\n"
                                  "target high library lib/high\n"
                                  "source high lib/high/High.cpp\n"
                                  "link high low\n"
                                  "target side library lib/side\n"
                                  "source side lib/side/Side.cpp\n"
                                  "target core library engine/core\n"
                                  "source core engine/core/Core.cpp\n"
                                  "target app executable app\n"
                                  "source app app/Main.cpp\n"
                                  "link app high\n";
    WriteFile(root, "lib/low/Low.h", "#pragma once\n");
    WriteFile(root, "lib/low/Low.cpp", "#include \"lib/low/Low.h\"\n#include \"lib/high/High.h\"\n");
    // The spaces around the hash are legal, so the include must still be seen.
    WriteFile(root, "lib/low/Orphan.h", "#pragma once\n  #  include \"lib/side/Side.h\"\n");
    WriteFile(root, "lib/high/High.h", "#pragma once\n#include \"lib/low/Low.h\"\n#include <vector>\n");
    // Generated.h is not in this tree, so it must go unreported.
    WriteFile(root, "lib/high/High.cpp", "#include \"lib/high/High.h\"\n#include \"Generated.h\"\n");
    WriteFile(root, "lib/side/Side.h", "#pragma once\n");
    // Named without a path, the header is the one beside the source, in the same target.
    WriteFile(root, "lib/side/Side.cpp", "#include \"Side.h\"\n");
    // Board.h is not on disk either, yet this counts: an engine file may not even name the game.
    WriteFile(root, "engine/core/Core.cpp", "#include \"game/model/Board.h\"\n");
    // No library owns app's folder, so the header is judged by app's links: low passes through
    // high, side does not.
    WriteFile(root, "app/Helper.h", "#pragma once\n#include \"lib/low/Low.h\"\n#include \"lib/side/Side.h\"\n");
    WriteFile(root, "app/Main.cpp", "#include \"Helper.h\"\n#include \"lib/high/High.h\"\n");

    std::istringstream graphStream(graphText);
    const auto violations = layers::FindIncludeViolations(layers::ReadBuildGraph(graphStream), root);

    struct Expected
    {
        const char* target;
        const char* file;
        const char* include;
    };
    const Expected expected[] = {
        {"low", "lib/low/Low.cpp", "lib/high/High.h"},          // upwards
        {"low", "lib/low/Orphan.h", "lib/side/Side.h"},         // a header no source includes
        {"core", "engine/core/Core.cpp", "game/model/Board.h"}, // the engine never names the game
        {"app", "app/Helper.h", "lib/side/Side.h"},             // through a helper header of the target
    };
    // Sets make the order and repeats of violations irrelevant, while a missing or an extra one
    // still fails. The reason is left out, so its wording is free to change.
    std::set<std::string> found;
    for (const auto& violation : violations)
        found.insert(violation.target + " " + violation.file + " " + violation.include);
    std::set<std::string> wanted;
    for (const Expected& e : expected)
        wanted.insert(std::string(e.target) + " " + e.file + " " + e.include);
    EXPECT_EQ(found, wanted) << Report(violations);
}

TEST(IncludeDisciplineTest, AnUnknownGraphLineIsAnError)
{
    // The first line is well formed, so the throw has to come from "links", which is not the known
    // word "link".
    std::istringstream graph("target a library a\nlinks a b\n");
    EXPECT_THROW(layers::ReadBuildGraph(graph), std::runtime_error);
}
