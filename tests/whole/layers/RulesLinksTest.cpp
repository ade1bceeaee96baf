// The puzzle's rules stand on the core services alone: the board's drawing lives above them
// (game/boardview), so the model, its tools and its tests build and run without a renderer.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/whole/layers/IncludeDiscipline.h"

namespace {

std::set<std::string> LinkedFrom(const layers::BuildGraph& graph, const std::string& start)
{
    std::set<std::string> linked;
    std::vector<std::string> pending{start};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        for (const std::string& link : graph.at(current).links)
            if (linked.insert(link).second)
                pending.push_back(link);
    }
    return linked;
}

layers::BuildGraph ReadGraph()
{
    std::ifstream in(MARROWDALE_BUILD_GRAPH);
    return layers::ReadBuildGraph(in);
}

// Widening the model's links is a decision, not a side effect of an include: this list says what the
// rules may link, directly or through what they link.
TEST(RulesLinksTest, TheModelStandsOnTheCoreServicesAlone)
{
    const layers::BuildGraph graph = ReadGraph();
    EXPECT_EQ(LinkedFrom(graph, "model"), (std::set<std::string>{"datafiles", "motion", "foundation", "platform"}));
}

TEST(RulesLinksTest, TheBoardsDrawingSitsBetweenTheRulesAndTheScreens)
{
    const layers::BuildGraph graph = ReadGraph();
    const std::set<std::string> view = LinkedFrom(graph, "boardview");
    for (const char* below : {"model", "render", "resources", "widgets", "particles", "gameparticles"})
        EXPECT_EQ(view.count(below), 1u) << below;
    for (const char* above : {"screens", "play", "editor", "host", "menus"})
        EXPECT_EQ(view.count(above), 0u) << above;
    for (const char* drawsBoards : {"screens", "play", "editor"})
        EXPECT_EQ(LinkedFrom(graph, drawsBoards).count("boardview"), 1u) << drawsBoards;
}

// The model's own tests prove the rules run without a renderer: they link none.
TEST(RulesLinksTest, TheModelsTestsLinkNoDrawing)
{
    const layers::BuildGraph graph = ReadGraph();
    const std::set<std::string> linked = LinkedFrom(graph, "model_tests");
    for (const char* drawing : {"render", "resources", "widgets", "particles", "gameparticles", "boardview"})
        EXPECT_EQ(linked.count(drawing), 0u) << drawing;
}

} // namespace
