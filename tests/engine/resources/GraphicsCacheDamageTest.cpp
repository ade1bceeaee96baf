// A graphics cache damaged on disk (a game killed while it wrote, a full disk, a player's tinkering) is
// found when the script loads, named in the log, and rebuilt: the pictures shown are always the
// script's, and the start after it takes the rebuilt cache. The same holds for the cache of a scale
// kept aside.
#include "engine/resources/ResourceBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/ColorDIBRes.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 10;

class GraphicsCacheDamageTest : public BuilderFixture
{
protected:
    GraphicsCacheDamageTest()
    {
        WriteImage(dataFolder + "a.png", kWidth, kHeight, 24);
        WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
    }

    // Loads a.krc at the scale; true when it was built rather than taken from the cache.
    bool LoadBuilds(float scale)
    {
        EXPECT_FLOAT_EQ(builder->LoadResourceScript("a.krc", false, scale), scale);
        return builder->IsBuildMode();
    }
    // Every pixel of the picture at full scale is the source's.
    bool ShowsTheScriptsPicture()
    {
        auto& image = dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", true));
        if (image.GetWidth() != kWidth || image.GetHeight() != kHeight)
            return false;
        const uint8_t* bits = image.GetDIB();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((*reinterpret_cast<const uint32_t*>(bits + y * image.GetPitch() + x * 4) & 0xFFFFFF) !=
                    Pattern(x, y))
                    return false;
        return true;
    }
    std::string KeptFolder(float scale) const
    {
        return cacheHome + "/marrowdaleextractedgfx/a.krc@" + FloatToString(scale, 7) + "/";
    }
};

void Overwrite(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that are no image and no index, as many as the file had.
void FillWithGarbage(const std::string& path)
{
    std::string bytes(std::size_t(fs::file_size(path)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 17) % 251);
    Overwrite(path, bytes);
}

void CutShort(const std::string& path)
{
    fs::resize_file(path, fs::file_size(path) / 2);
}

// A folder with something in it where the game keeps a file.
void MakeFolder(const std::string& path)
{
    fs::remove(path);
    fs::create_directories(path + "/inside");
}

TEST_F(GraphicsCacheDamageTest, EachDamageIsLoggedAndRebuilt)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& folder)> damage;
        // Part of the log line that names it; "<folder>" stands for the damaged folder.
        const char* logged;
    };
    const Case cases[] = {
        {"the archive cut short", [](const std::string& folder) { CutShort(folder + "Resources"); },
         "is damaged: its index places the image imageA outside its archive"},
        {"the archive garbage of its own size",
         [](const std::string& folder) { FillWithGarbage(folder + "Resources"); },
         "the stored image imageA does not match its checksum"},
        {"the index missing", [](const std::string& folder) { fs::remove(folder + "Indexv2"); },
         "The graphics cache of a.krc is damaged and is rebuilt"},
        {"the index cut short", [](const std::string& folder) { CutShort(folder + "Indexv2"); },
         "is damaged: its index does not load"},
        {"the index garbage of its own size", [](const std::string& folder) { FillWithGarbage(folder + "Indexv2"); },
         "is damaged: its index does not load"},
        {"the log missing", [](const std::string& folder) { fs::remove(folder + "extracted.log"); },
         "is damaged: it has no build log and is rebuilt"},
        {"the log cut short", [](const std::string& folder) { CutShort(folder + "extracted.log"); },
         "is damaged: its build log is cut short and is rebuilt"},
        {"a file where the folder belongs",
         [](const std::string& folder) {
             fs::remove_all(folder);
             Overwrite(folder.substr(0, folder.size() - 1), "in the way");
         },
         "held a file at <folder>, which the game did not write there; it was set aside as <folder>.bad"},
        {"a folder where the archive belongs", [](const std::string& folder) { MakeFolder(folder + "Resources"); },
         "/Resources, which the game did not write there; it was set aside"},
        {"a folder where the index belongs", [](const std::string& folder) { MakeFolder(folder + "Indexv2"); },
         "/Indexv2, which the game did not write there; it was set aside"},
    };
    struct Entry
    {
        const char* what;
        bool kept;
    };
    for (const Entry entry : {Entry{"the cache in use", false}, Entry{"a kept scale", true}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + entry.what);
            Restart();
            fs::remove_all(cacheHome);
            ASSERT_TRUE(LoadBuilds(1.0f));
            if (entry.kept) {
                ASSERT_TRUE(LoadBuilds(0.5f));
            }
            Restart();
            const std::string folder = entry.kept ? KeptFolder(1.0f) : CacheFolder("a.krc");
            c.damage(folder);
            const std::size_t logged = LogText().size();

            EXPECT_TRUE(LoadBuilds(1.0f));
            EXPECT_TRUE(ShowsTheScriptsPicture());
            const std::string line = ReplaceAll(c.logged, "<folder>", folder.substr(0, folder.size() - 1));
            EXPECT_NE(LogText().find(line, logged), std::string::npos) << LogText().substr(logged);

            Restart();
            EXPECT_FALSE(LoadBuilds(1.0f));
            EXPECT_TRUE(ShowsTheScriptsPicture());
            if (entry.kept) {
                EXPECT_FALSE(LoadBuilds(0.5f)) << "the other scale kept is whole";
            }
        }
    }
}

// A cache folder may be a copy made of links to another folder's files (the tests share their caches so):
// a rebuild writes its log and index through new files, never through temporary files left there.
TEST_F(GraphicsCacheDamageTest, ARebuildNeverWritesIntoAFileLeftInItsPlace)
{
    ASSERT_TRUE(LoadBuilds(1.0f));
    Restart();
    const std::string elsewhere = root.Path() + "elsewhere";
    Overwrite(elsewhere, "another folder's file");
    for (const char* left : {"Indexv2.tmp", "extracted.log.tmp"})
        fs::create_hard_link(elsewhere, CacheFolder("a.krc") + left);
    EXPECT_EQ(builder->LoadResourceScript("a.krc", true, 1.0f), 1.0f);
    EXPECT_TRUE(ShowsTheScriptsPicture());
    EXPECT_EQ(LoadFileToString(elsewhere), "another folder's file");
}

// A folder without a build log that holds no build either is a first build, not a damage.
TEST_F(GraphicsCacheDamageTest, AFirstBuildLogsNoDamage)
{
    ASSERT_TRUE(LoadBuilds(1.0f));
    EXPECT_EQ(LogText().find("is damaged"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("is rebuilt"), std::string::npos) << LogText();
}

} // namespace
