// A script's graphics cache at several scales: the pictures of a scale built before come back by a
// rename instead of a rebuild, damaged or outdated ones are rebuilt, and only a few scales are kept.
#include "engine/resources/ScaleStash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResourceManagerLink.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

class ScaleStashTest : public BuilderFixture
{
protected:
    ScaleStashTest()
    {
        WriteImage(dataFolder + "a.png", 20, 10, 24);
        WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
    }

    // Loads a.krc at the scale; true when it was built rather than taken from the cache.
    bool LoadBuilds(float scale, float expected = 0.0f)
    {
        const uint64_t before = builder->GetBuiltScriptCount();
        EXPECT_FLOAT_EQ(builder->LoadResourceScript("a.krc", false, scale), expected > 0.0f ? expected : scale);
        EXPECT_EQ(builder->IsBuildMode(), builder->GetBuiltScriptCount() == before + 1);
        return builder->IsBuildMode();
    }
    int ImageWidth() { return dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", false)).GetWidth(); }
    std::string StashFolder(float scale) const
    {
        return cacheHome + "/marrowdaleextractedgfx/a.krc@" + FloatToString(scale, 7) + "/";
    }
    std::vector<std::string> Stashed() const { return GFX::TScaleStash(CacheFolder("a.krc")).GetStashedScales(); }
};

TEST_F(ScaleStashTest, AScaleBuiltBeforeComesBackWithoutARebuild)
{
    ASSERT_TRUE(LoadBuilds(0.5f));
    ASSERT_TRUE(LoadBuilds(1.0f));
    EXPECT_TRUE(fs::is_regular_file(StashFolder(0.5f) + "Resources"));
    // Nothing may be read from the source again.
    fs::remove(dataFolder + "a.png");
    const uint64_t deletions = GFX::GetResourceDeletionCount();
    EXPECT_FALSE(LoadBuilds(0.5f));
    // The pictures of the scale left are let go as before a rebuild.
    EXPECT_GT(GFX::GetResourceDeletionCount(), deletions);
    EXPECT_EQ(ImageWidth(), 10);
    auto& image = dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", true));
    EXPECT_NE(image.GetDIB(), nullptr);
    EXPECT_EQ(builder->GetArchive()->GetFolder(), CacheFolder("a.krc"));
    EXPECT_NE(LoadFileToString(CacheFolder("a.krc") + "extracted.log").find("<scale>0.5000000</scale>"),
              std::string::npos);
    EXPECT_EQ(Stashed(), std::vector<std::string>{"1.0000000"});

    // Also after a restart, and back and forth.
    Restart();
    EXPECT_FALSE(LoadBuilds(1.0f));
    EXPECT_EQ(ImageWidth(), 20);
    EXPECT_FALSE(LoadBuilds(0.5f));
    EXPECT_FALSE(LoadBuilds(-1.0f, 0.5f));
    EXPECT_EQ(ImageWidth(), 10);
}

// A cache folder as a single-scale cache left it (no scale beside it) is read as before and is the
// first to be kept aside.
TEST_F(ScaleStashTest, ACacheOfOneScaleIsReadAndKept)
{
    ASSERT_TRUE(LoadBuilds(0.8f));
    Restart();
    ASSERT_TRUE(Stashed().empty());
    EXPECT_FALSE(LoadBuilds(0.8f));
    EXPECT_TRUE(LoadBuilds(0.5f));
    EXPECT_EQ(Stashed(), std::vector<std::string>{FloatToString(0.8f, 7)});
    EXPECT_FALSE(LoadBuilds(0.8f));
}

TEST_F(ScaleStashTest, AKeptScaleThatIsDamagedOrOutOfDateIsRebuiltWithALogLine)
{
    struct Case
    {
        const char* what;
        void (*damage)(const std::string& folder);
        const char* logged;
    };
    const Case cases[] = {
        {"pixels",
         [](const std::string& folder) {
             std::string bytes = LoadFileToString(folder + "Resources");
             bytes.back() = char(bytes.back() ^ 0x5a);
             std::ofstream(folder + "Resources", std::ios::binary | std::ios::trunc) << bytes;
         },
         "The graphics cache of a.krc is damaged and is rebuilt"},
        {"version",
         [](const std::string& folder) {
             TMyStringList lines;
             lines.SetText(ReplaceAll(LoadFileToString(folder + "extracted.log"), GetVersionString(), "0.999"));
             lines.SaveToFile(folder + "extracted.log");
         },
         "The graphics cache of a.krc kept for scale 0.5000000 is out of date and is rebuilt"},
        {"index", [](const std::string& folder) { fs::remove(folder + "Indexv2"); }, nullptr},
    };
    for (const Case& c : cases) {
        Restart();
        fs::remove_all(cacheHome);
        ASSERT_TRUE(LoadBuilds(0.5f));
        ASSERT_TRUE(LoadBuilds(1.0f));
        c.damage(StashFolder(0.5f));
        EXPECT_TRUE(LoadBuilds(0.5f)) << c.what;
        EXPECT_EQ(ImageWidth(), 10) << c.what;
        EXPECT_EQ(dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", true)).GetWidth(), 10);
        if (c.logged != nullptr) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.what;
        }
        EXPECT_FALSE(LoadBuilds(1.0f)) << c.what;
        EXPECT_FALSE(LoadBuilds(0.5f)) << c.what;
    }
}

TEST_F(ScaleStashTest, OnlyTheMostRecentScalesAreKept)
{
    std::vector<std::string> built;
    for (int i = 1; i <= 11; ++i) {
        const float scale = 0.05f * float(i + 4);
        ASSERT_TRUE(LoadBuilds(scale));
        built.push_back(FloatToString(scale, 7));
    }
    // The current one and the eight before it; the two oldest are gone.
    const std::vector<std::string> kept(built.begin() + 2, built.end() - 1);
    EXPECT_EQ(Stashed(), kept);
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(cacheHome + "/marrowdaleextractedgfx"))
        folders += entry.path().filename().string().rfind("a.krc", 0) == 0 ? 1 : 0;
    EXPECT_EQ(folders, 9);
    // The oldest kept one comes back, and the one just left takes its place among the eight.
    EXPECT_FALSE(LoadBuilds(0.05f * 7.0f));
    EXPECT_EQ(Stashed().size(), 8u);
    EXPECT_EQ(Stashed().back(), built.back());
    EXPECT_TRUE(LoadBuilds(0.05f * 5.0f));
}

TEST_F(ScaleStashTest, AForcedRebuildDropsTheKeptScale)
{
    ASSERT_TRUE(LoadBuilds(0.5f));
    ASSERT_TRUE(LoadBuilds(1.0f));
    ASSERT_FALSE(LoadBuilds(0.5f));
    EXPECT_EQ(builder->LoadResourceScript("a.krc", true, 1.0f), 1.0f);
    EXPECT_TRUE(builder->IsBuildMode());
    EXPECT_FALSE(fs::exists(StashFolder(1.0f)));
    EXPECT_EQ(ImageWidth(), 20);
}

// "x@0.5" could be the kept scale of "x" or a script of its own: such names keep one scale.
TEST_F(ScaleStashTest, AScriptNameWithAnAtSignKeepsOneScale)
{
    WriteScript("b@0.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageB\"/></jpgtodib>");
    for (const float scale : {0.5f, 1.0f, 0.5f})
        EXPECT_NE(builder->LoadResourceScript("b@0.krc", false, scale), 0.0f);
    EXPECT_TRUE(builder->IsBuildMode());
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(cacheHome + "/marrowdaleextractedgfx"))
        folders += entry.path().filename().string().rfind("b@0.krc", 0) == 0 ? 1 : 0;
    EXPECT_EQ(folders, 1);
}

} // namespace
