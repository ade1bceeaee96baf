/*
 * Checks that unloading by script name releases the pixels of that script's unlocked pictures
 * while the picture objects stay registered. Each test fills a manager with pictures backed by an
 * in-memory archive, unloads one script, then compares the budget's byte count with the pictures'
 * own state. Asking the manager for an unloaded picture must bring it back through one more
 * archive read.
 */
#include "engine/resources/ResManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ColorDIBRes.h"
#include "tests/engine/resources/InMemoryImageArchive.h"

using GFX::TColorDIBRes;
using GFX::TResManager;

namespace {

constexpr uint64_t kMB = 1048576;

class ScriptUnloadTest : public ::testing::Test
{
protected:
    // 1 GB with 600 MB available: a budget that evicts nothing here.
    ScriptUnloadTest() : manager(1024 * kMB, 600 * kMB)
    {
        archive.Add("loading-background", 40, 30, 32, 0x51);
        archive.Add("logo", 20, 10, 32, 0x62);
        archive.Add("board", 16, 16, 32, 0x73);
    }

    TColorDIBRes& Add(const std::string& name, const std::string& script)
    {
        auto image = std::make_unique<TColorDIBRes>(name, &archive);
        image->SetScriptName(script);
        // The reference is taken before the move empties the pointer; moving a unique_ptr leaves
        // the picture at the same address.
        TColorDIBRes& added = *image;
        manager.InsertResource(name, std::move(image), true);
        return added;
    }

    static std::vector<uint8_t> Pixels(TColorDIBRes& image)
    {
        // Copies the rows out, so the result can still be compared after the picture's own buffer
        // is released.
        const uint8_t* bits = image.GetDIB();
        return {bits, bits + std::size_t(image.GetPitch()) * std::size_t(image.GetHeight())};
    }

    // Declared before the manager so that it is destroyed after it: the pictures keep a pointer to
    // this archive.
    resourcetest::TInMemoryImageArchive archive;
    TResManager manager;
};

} // namespace

TEST_F(ScriptUnloadTest, OnlyTheScriptsUnlockedPicturesAreGivenBack)
{
    TColorDIBRes& background = Add("loading-background", "resources-loadingwindow.krc");
    TColorDIBRes& logo = Add("logo", "resources-loadingwindow.krc");
    TColorDIBRes& board = Add("board", "game-screen.krc");
    logo.Lock();
    const uint32_t before = manager.GetMemoryBudget().GetLoadedBytes();

    const uint64_t released = manager.UnloadScriptResources("resources-loadingwindow.krc");

    // The size is asked for after the unload, so it must still report the full amount, not zero.
    EXPECT_EQ(released, background.MemorySize());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before - background.MemorySize());
    EXPECT_TRUE(background.IsUnloaded());
    EXPECT_FALSE(logo.IsUnloaded());
    EXPECT_FALSE(board.IsUnloaded());
    EXPECT_TRUE(manager.HasResource("loading-background"));
    // Presence is checked first because subscripting a map adds a zero entry for a missing key.
    EXPECT_EQ(manager.GetLoadedBytesByScript().count("resources-loadingwindow.krc"), 1u);
    EXPECT_EQ(manager.GetLoadedBytesByScript()["resources-loadingwindow.krc"], logo.MemorySize());
    EXPECT_EQ(manager.UnloadScriptResources("no-such-script.krc"), 0u);
}

// A picture given back is read again from its archive the next time it is asked for, with the same
// pixels, and counts as loaded again.
TEST_F(ScriptUnloadTest, AGivenBackPictureLoadsAgainUnchanged)
{
    TColorDIBRes& background = Add("loading-background", "resources-loadingwindow.krc");
    const std::vector<uint8_t> original = Pixels(background);
    // Counted after the pixels are copied, so a read caused by that copy is not included.
    const int readsBefore = archive.reads;
    const uint32_t loaded = manager.GetMemoryBudget().GetLoadedBytes();

    manager.UnloadScriptResources("resources-loadingwindow.krc");
    GFX::TVisResource& again = manager.GetResource("loading-background", true);

    EXPECT_EQ(&again, &background);
    EXPECT_FALSE(background.IsUnloaded());
    EXPECT_EQ(archive.reads, readsBefore + 1);
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), loaded);
    // Compared last, so that fetching the pixels cannot itself cause the reload checked above.
    EXPECT_EQ(Pixels(background), original);
}
