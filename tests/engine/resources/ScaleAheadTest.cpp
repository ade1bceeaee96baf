// A script's pictures built ahead at a second scale while its resources of the scale in use stay
// registered and drawn: nothing registered changes, the later switch to that scale builds nothing,
// and the scales kept stay bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ScaleStash.h"
#include "engine/resources/ScratchRegistry.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

// Each test starts from one script that registers a picture, an alias for it and an animation
// using both names. The file is 20 pixels wide, so the width of a registered picture tells its
// scale: 20 at 1.0, 10 at 0.5.
class ScaleAheadTest : public BuilderFixture
{
protected:
    ScaleAheadTest()
    {
        WriteImage(dataFolder + "a.png", 20, 10, 24);
        // An animation of the script's own picture and an alias: both are looked up while building.
        WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>"
                             "<aliases><alias altname=\"pictureA\" source=\"imageA\"/></aliases>"
                             "<animations><bmpanimation name=\"walkA\" frames=\"imageA,pictureA\"/></animations>");
    }

    // Answers from whichever registry is active, so inside a scratch scope it gives the scratch's
    // picture and outside it the real one. The cast to a reference throws if the name stands for
    // another type.
    GFX::TColorDIBRes& ImageA() { return dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", false)); }
    // Makes a new stash object on each call. The list holds only the scales set aside, not the one
    // in use, as texts with seven decimals, oldest first.
    std::vector<std::string> Kept() const { return GFX::TScaleStash(CacheFolder("a.krc")).GetStashedScales(); }
};

TEST_F(ScaleAheadTest, BuildingAheadLeavesTheRegisteredResourcesAndTheLaterSwitchBuildsNothing)
{
    // The return value is the scale that was loaded, so comparing it with the request also proves
    // that the load worked.
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    // The lock stands for a picture being drawn. Its count must still be exactly 1 after the build
    // ahead.
    GFX::TVisResource& registered = manager->LockResource("imageA");
    GFX::TVisResource* const animation = &manager->GetResource("walkA", false);
    const std::size_t count = manager->GetResourceCount();
    GFX::TResArchiver* const archive = builder->GetArchive();
    // Read after the first load, so that a difference later on can only come from the build ahead
    // or the switch.
    const uint64_t built = builder->GetBuiltScriptCount();

    EXPECT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.5f));
    EXPECT_EQ(builder->GetScaleAhead().GetScalesBuiltAhead(), 1u);
    EXPECT_EQ(builder->GetBuiltScriptCount(), built);
    // Addresses are compared, not contents: an equal picture put in place of the first would pass
    // a check of the width, yet leave everyone who holds the old reference with a dead object.
    EXPECT_EQ(&manager->GetResource("imageA", false), &registered);
    EXPECT_EQ(&manager->GetResource("pictureA", false), &registered);
    EXPECT_EQ(&manager->GetResource("walkA", false), animation);
    EXPECT_EQ(manager->GetResourceCount(), count);
    EXPECT_EQ(registered.GetLockCount(), 1);
    EXPECT_EQ(ImageA().GetWidth(), 20);
    // The size alone could be right with the pixels gone, so the picture is also asked for its
    // DIB.
    ASSERT_NE(dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", true)).GetDIB(), nullptr);
    EXPECT_EQ(builder->GetArchive(), archive);
    EXPECT_EQ(builder->GetCurrentCacheFolder(), CacheFolder("a.krc"));
    EXPECT_EQ(manager->GetScriptScale("a.krc"), 1.0f);
    // The log in the script's own cache folder still names 1.0. The half scale lies beside that
    // folder and has not taken its place.
    EXPECT_NE(LoadFileToString(CacheFolder("a.krc") + "extracted.log").find("<scale>1.0000000</scale>"),
              std::string::npos);
    EXPECT_EQ(Kept(), std::vector<std::string>{"0.5000000"});
    EXPECT_FALSE(manager->HasScratchRegistry());
    EXPECT_TRUE(builder->GetScaleAhead().HasScaleReady("a.krc", 0.5f));
    EXPECT_TRUE(builder->GetScaleAhead().HasScaleReady("a.krc", 1.0f));
    // A scale neither loaded nor built is not ready, so the two answers above are more than a
    // constant true.
    EXPECT_FALSE(builder->GetScaleAhead().HasScaleReady("a.krc", 0.25f));

    // The switch reads nothing from the source: it takes the pictures built ahead.
    manager->UnlockResource("imageA");
    fs::remove(dataFolder + "a.png");
    EXPECT_EQ(builder->LoadResourceScript("a.krc", false, 0.5f), 0.5f);
    EXPECT_FALSE(builder->IsBuildMode());
    EXPECT_EQ(builder->GetBuiltScriptCount(), built);
    // 20 × 0.5 = 10: the name now leads to the picture of the new scale.
    EXPECT_EQ(ImageA().GetWidth(), 10);
    EXPECT_NE(dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", true)).GetDIB(), nullptr);
    EXPECT_EQ(manager->GetResource("walkA", true).GetName(), "walkA");
}

// A script the game has not loaded yet (no cache of its own, or an outdated one) takes the scale
// built ahead as its cache.
TEST_F(ScaleAheadTest, AScriptNotLoadedBeforeTakesTheScaleBuiltAhead)
{
    struct Case
    {
        const char* what;
        bool outdatedCacheBefore;
    };
    const Case cases[] = {{"no cache yet", false}, {"an outdated cache", true}};
    for (const Case& c : cases) {
        // Both steps are needed for a fresh case: the restart drops what is remembered in memory,
        // the removal drops what the case before left on disk.
        Restart();
        fs::remove_all(cacheHome);
        if (c.outdatedCacheBefore) {
            ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
            Restart();
            // Only the version text in the log is changed. The cache is otherwise complete, so the
            // version alone makes it outdated.
            TMyStringList lines;
            lines.SetText(
                ReplaceAll(LoadFileToString(CacheFolder("a.krc") + "extracted.log"), GetVersionString(), "0.999"));
            lines.SaveToFile(CacheFolder("a.krc") + "extracted.log");
        }
        ASSERT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.5f)) << c.what;
        // Read after the build ahead, so the load that follows must not add a single build.
        const uint64_t built = builder->GetBuiltScriptCount();
        EXPECT_EQ(builder->LoadResourceScript("a.krc", false, 0.5f), 0.5f) << c.what;
        EXPECT_EQ(builder->GetBuiltScriptCount(), built) << c.what;
        EXPECT_EQ(ImageA().GetWidth(), 10) << c.what;
        // The scale built ahead has become the cache itself, so nothing lies beside it. The
        // outdated cache at 1.0 is not kept aside either.
        EXPECT_TRUE(Kept().empty()) << c.what;
    }
}

// What a board measures at a scale before it is drawn there: the kept scale's resources registered in
// the scratch registry for the scope, the real registry's as they were after it.
TEST_F(ScaleAheadTest, AKeptScaleIsRegisteredInTheScratchRegistryOnlyForItsScope)
{
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    GFX::TVisResource& registered = manager->LockResource("imageA");
    ASSERT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.5f));
    EXPECT_EQ(builder->GetScaleAhead().LoadKeptScaleIntoScratch("a.krc", 0.5f), nullptr)
        << "only inside a scratch registry";
    const uint64_t built = builder->GetBuiltScriptCount();
    // Declared outside the block, so that the archive is still held while the scratch registry is
    // torn down at the closing brace.
    std::shared_ptr<GFX::TResArchiver> archive;
    {
        const GFX::TScratchRegistry scratch(*manager, std::string());
        EXPECT_EQ(builder->GetScaleAhead().LoadKeptScaleIntoScratch("a.krc", 0.25f), nullptr) << "a scale not kept";
        archive = builder->GetScaleAhead().LoadKeptScaleIntoScratch("a.krc", 0.5f);
        ASSERT_NE(archive, nullptr);
        // The same name leads to another object inside the scope, while the picture locked above
        // stays where it is.
        EXPECT_NE(&manager->GetResource("imageA", false), &registered);
        EXPECT_EQ(ImageA().GetWidth(), 10);
        EXPECT_EQ(manager->GetResource("walkA", true).GetName(), "walkA");
    }
    EXPECT_EQ(&manager->GetResource("imageA", false), &registered);
    EXPECT_EQ(ImageA().GetWidth(), 20);
    // The lock taken before the scope is neither lost nor doubled by the change of registries.
    EXPECT_EQ(registered.GetLockCount(), 1);
    EXPECT_EQ(builder->GetBuiltScriptCount(), built);
    EXPECT_EQ(builder->GetCurrentCacheFolder(), CacheFolder("a.krc"));
    EXPECT_EQ(Kept(), std::vector<std::string>{"0.5000000"}) << "read where it is kept, nothing moved";
}

TEST_F(ScaleAheadTest, AScaleReadyAlreadyIsNotBuiltAgain)
{
    struct Case
    {
        const char* what;
        // Loaded in this order; 0 marks an unused slot and is skipped. Loading 0.5 and then 1.0
        // leaves 0.5 kept aside and 1.0 in use.
        float loadedBefore[2];
        float ahead;
    };
    const Case cases[] = {
        {"the scale in use", {1.0f, 0.0f}, 1.0f},
        {"a scale kept by an earlier switch", {0.5f, 1.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        Restart();
        fs::remove_all(cacheHome);
        for (const float scale : c.loadedBefore) {
            if (scale > 0.0f) {
                ASSERT_EQ(builder->LoadResourceScript("a.krc", false, scale), scale) << c.what;
            }
        }
        // False means that nothing was built, which a failed build answers too. The counter below
        // and the absence of a build tell that the scale was simply ready.
        EXPECT_FALSE(builder->GetScaleAhead().BuildScaleAhead("a.krc", c.ahead)) << c.what;
        EXPECT_EQ(builder->GetScaleAhead().GetScalesBuiltAhead(), 0u) << c.what;
    }
    // Built ahead once, the second time finds it ready.
    EXPECT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.25f));
    EXPECT_FALSE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.25f));
    EXPECT_EQ(builder->GetScaleAhead().GetScalesBuiltAhead(), 1u);
}

TEST_F(ScaleAheadTest, TheScalesBuiltAheadStayWithinTheBoundNewestKept)
{
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    std::vector<std::string> built;
    for (int i = 1; i <= 10; ++i) {
        // Runs from 0.25 to 0.70 in steps of 0.05. The checks further down repeat the same float
        // product, because a scale is found again by its text of seven decimals.
        const float scale = 0.05f * float(i + 4);
        ASSERT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", scale));
        built.push_back(FloatToString(scale, 7));
    }
    // Ten are built and the last kDefaultKept of them must remain, in the order they were built.
    // With eight kept these are 0.35 to 0.70.
    const std::vector<std::string> kept(built.end() - GFX::TScaleStash::kDefaultKept, built.end());
    EXPECT_EQ(Kept(), kept);
    int folders = 0;
    // Searching backwards from position 0 matches only at the start of the name, so this counts
    // the script's own folder and the ones whose names continue it.
    for (const auto& entry : fs::directory_iterator(cacheHome + "/marrowdaleextractedgfx"))
        folders += entry.path().filename().string().rfind("a.krc", 0) == 0 ? 1 : 0;
    EXPECT_EQ(folders, int(GFX::TScaleStash::kDefaultKept) + 1) << "the kept scales and the one in use";
    // Asked for again, the oldest kept scale counts as newest and outlives the next one built.
    EXPECT_FALSE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.05f * 7.0f));
    // 0.80 is new and pushes one scale out. That would have been 0.35, but the request just made
    // renewed it, so 0.40 goes instead.
    EXPECT_TRUE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.05f * 16.0f));
    EXPECT_TRUE(builder->GetScaleAhead().HasScaleReady("a.krc", 0.05f * 7.0f));
    EXPECT_FALSE(builder->GetScaleAhead().HasScaleReady("a.krc", 0.05f * 8.0f));
}

TEST_F(ScaleAheadTest, AScriptThatFailsAheadLeavesEverythingAsItWas)
{
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    // Taken from the cache after a restart: nothing of the source is remembered.
    Restart();
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    ASSERT_FALSE(builder->IsBuildMode());
    // Taken after the second load, since a pointer from before the restart would say nothing about
    // the present registry.
    GFX::TVisResource* const registered = &manager->GetResource("imageA", false);
    // Without its source picture the build ahead cannot succeed, while the cache at 1.0 remains
    // complete.
    fs::remove(dataFolder + "a.png");
    EXPECT_FALSE(builder->GetScaleAhead().BuildScaleAhead("a.krc", 0.5f));
    EXPECT_EQ(&manager->GetResource("imageA", false), registered);
    EXPECT_EQ(ImageA().GetWidth(), 20);
    EXPECT_TRUE(Kept().empty());
    // The folder ending in "#ahead" must not outlive the failed build.
    EXPECT_FALSE(fs::exists(cacheHome + "/marrowdaleextractedgfx/a.krc#ahead"));
    EXPECT_FALSE(builder->IsBuildMode());
    EXPECT_NE(LogText().find("The graphics of a.krc could not be built ahead at scale 0.5000000"), std::string::npos);
    // The script in use still loads from its cache.
    EXPECT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    EXPECT_FALSE(builder->IsBuildMode());
}

} // namespace
