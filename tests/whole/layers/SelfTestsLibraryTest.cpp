// The engine's self-tests live in a library of their own: the libraries they exercise carry no test
// states, and only the host, which runs them on request, links them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/whole/layers/IncludeDiscipline.h"

namespace {

bool IsSelfTestSource(const std::string& file)
{
    const std::string name = file.substr(file.find_last_of('/') + 1);
    return name.find("SelfTest") != std::string::npos || name.rfind("UnitTest", 0) == 0;
}

TEST(SelfTestsLibraryTest, OnlyTheSelfTestsLibraryHoldsSelfTests)
{
    std::ifstream in(MARROWDALE_BUILD_GRAPH);
    ASSERT_TRUE(in) << MARROWDALE_BUILD_GRAPH;
    const layers::BuildGraph graph = layers::ReadBuildGraph(in);
    ASSERT_EQ(graph.count("selftests"), 1u);
    EXPECT_TRUE(
        std::any_of(graph.at("selftests").sources.begin(), graph.at("selftests").sources.end(), IsSelfTestSource));
    for (const char* library : {"foundation", "motion", "render", "resources", "host"})
        for (const std::string& source : graph.at(library).sources)
            EXPECT_FALSE(IsSelfTestSource(source)) << library << ": " << source;

    const auto links = [&graph](const std::string& from, const std::string& to) {
        const std::vector<std::string>& all = graph.at(from).links;
        return std::find(all.begin(), all.end(), to) != all.end();
    };
    EXPECT_TRUE(links("host", "selftests"));
    for (const char* library : {"foundation", "motion", "render", "resources"})
        EXPECT_FALSE(links(library, "selftests")) << library;
}

} // namespace
