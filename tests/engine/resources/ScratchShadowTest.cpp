// A script built ahead in a scratch registry may name a picture as another loaded script does (the
// high-score fountain's gems and the board's raining gems): the scratch's own picture shadows the other
// for the scope, without the "already existing name" warning and without touching the picture the other
// script has on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/foundation/LogFile.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ScratchRegistry.h"
#include "engine/resources/VisResource.h"

namespace {

using GFX::TResManager;
using GFX::TVisResource;

constexpr uint64_t kMB = 1048576;

class TNamedProbe : public TVisResource
{
public:
    TNamedProbe(std::string script, int& unloads) : m_unloads(unloads) { SetScriptName(std::move(script)); }
    void Unload() override
    {
        if (!IsUnloaded())
            ++m_unloads;
        TVisResource::Unload();
    }
    uint32_t MemorySize() const override { return 16; }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t) const override { return GetName(); }

private:
    int& m_unloads;
};

TEST(ScratchShadowTest, APictureBuiltInTheScratchShadowsAnotherScriptsOfItsNameQuietly)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("md-scratch-shadow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string text;
    int pagesUnloads = 0;
    int gemsUnloads = 0;
    {
        TMainLogFile log(folder.string() + "/");
        TResManager manager(1024 * kMB, 600 * kMB);
        auto fountain = std::make_unique<TNamedProbe>("resources-pages.krc", pagesUnloads);
        TNamedProbe& shown = *fountain;
        manager.InsertResource("gem1", std::move(fountain), true);
        shown.Lock();
        {
            const GFX::TScratchRegistry scratch(manager, "gems.krc");
            EXPECT_NO_THROW(
                manager.InsertResource("gem1", std::make_unique<TNamedProbe>("gems.krc", gemsUnloads), true));
            EXPECT_EQ(manager.GetResource("gem1", false).GetScriptName(), "gems.krc");
        }
        EXPECT_EQ(&manager.GetResource("gem1", false), &shown) << "the real registry keeps the fountain's gem";
        EXPECT_FALSE(shown.IsUnloaded());
        shown.Unlock();
        log.Flush();
        std::ifstream in(folder / "mainlog.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(text.find("already existing name"), std::string::npos) << text;
    EXPECT_EQ(pagesUnloads, 1) << "unloaded once, with the manager";
}

} // namespace
