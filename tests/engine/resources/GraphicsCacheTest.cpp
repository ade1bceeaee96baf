/*
 * Checks when a script's graphics cache is reused and when it is built again. The tests follow one
 * path: a first load fills the cache folder, Restart separates the loads, something on disk or in
 * the settings is changed, and a second load tells through LoadBuilds which way it went. Many then
 * restart and load once more, since a rebuild has to leave a cache that can itself be reused.
 * FirstPixel and the image width show that the picture handed out is the right one, whichever way
 * it came.
 */
#include "engine/resources/ResourceBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResArchiver.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

// Two scripts, each with one image; the cache of each lives in its own folder.
class GraphicsCacheTest : public BuilderFixture
{
protected:
    GraphicsCacheTest()
    {
        // The six-pixel width matters to the tests that load at 0.8, which expect a width of 4.
        WriteImage(dataFolder + "a.png", 6, 4, 24);
        WriteImage(dataFolder + "b.png", 3, 5, 24);
        WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
        WriteScript("b.krc", "<jpgtodib><jpgres name=\"b.png\" resname=\"imageB\"/></jpgtodib>");
    }
    // The language code is set by a free function and not on the builder, so it would outlast the
    // fixture. Without this, a test that ran after the one that sets "de" would find the wrong
    // language in its log.
    ~GraphicsCacheTest() override { GFX::SetLanguageCode("en"); }

    // Loads the script and tells whether it was built (true) or reused.
    bool LoadBuilds(const std::string& script, float scale = 1.0f, float* used = nullptr)
    {
        // The second argument stays false, so the builder itself decides between reuse and
        // rebuild. The result is the scale that was used, which can differ from the one asked for
        // when that is -1.
        const float result = builder->LoadResourceScript(script, false, scale);
        // A scale of zero counts as a failed load. The check does not stop the helper, so the
        // caller still gets an answer.
        EXPECT_NE(result, 0.0f);
        if (used != nullptr)
            *used = result;
        // Has to be read after the load, because it tells how that load went.
        return builder->IsBuildMode();
    }
    std::string ReadLog(const std::string& script) const
    {
        return LoadFileToString(CacheFolder(script) + "extracted.log");
    }
    void WriteLog(const std::string& script, const std::string& text) const
    {
        TMyStringList lines;
        lines.SetText(text);
        lines.SaveToFile(CacheFolder(script) + "extracted.log");
    }
    void ReplaceInLog(const std::string& script, const std::string& from, const std::string& to) const
    {
        // Text that is not found leaves the log as it was, and the test would then run without its
        // damage. So the text to replace must match what the builder writes, down to the seven
        // decimals of the scale.
        WriteLog(script, ReplaceAll(ReadLog(script), from, to));
    }
    uint32_t FirstPixel(const std::string& name)
    {
        auto& image = dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource(name, true));
        // Reads four bytes as one number and masks off the top eight bits, so the fourth byte of a
        // 32-bit pixel does not enter the comparison with Pattern. The picture must hold at least
        // four bytes.
        return *reinterpret_cast<const uint32_t*>(image.GetDIB()) & 0xFFFFFF;
    }
};

TEST_F(GraphicsCacheTest, TheFirstLoadBuildsTheCacheFolder)
{
    EXPECT_TRUE(LoadBuilds("a.krc"));
    for (const char* file : {"extracted.log", "Indexv2", "Resources"})
        EXPECT_TRUE(fs::is_regular_file(CacheFolder("a.krc") + file)) << file;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // first and then cut to whole seconds, the form in which the log holds it.
    const auto date = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::file_clock::to_sys(fs::last_write_time(dataFolder + "a.krc")).time_since_epoch())
                          .count();
    // The whole text is compared, so the order of the tags and the number of decimals are fixed
    // here too. The two nodes fit the script: jpgtodib and the jpgres inside it.
    EXPECT_EQ(ReadLog("a.krc"), "<extracted>a.krc</extracted><bpp>32</bpp><scale>1.0000000</scale><version>" +
                                    GetVersionString() + "</version><totalnodes>2</totalnodes><scriptdate>" +
                                    std::to_string(date) + "</scriptdate><language>en</language>");
    EXPECT_FALSE(fs::exists(CacheFolder("a.krc") + "extracted.log.tmp"));
    EXPECT_NE(LogText().find("building a.krc in temp dir " + CacheFolder("a.krc")), std::string::npos);
}

TEST_F(GraphicsCacheTest, TheSecondLoadReadsNoSourceImage)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    // Remembered from the build, while the source was still there, to be compared with what the
    // two later loads take from the cache.
    const uint32_t built = FirstPixel("imageA");
    EXPECT_EQ(built, Pattern(0, 0));
    Restart();
    // Neither a missing nor a broken source may matter now.
    fs::remove(dataFolder + "a.png");
    EXPECT_FALSE(LoadBuilds("a.krc"));
    EXPECT_EQ(FirstPixel("imageA"), built);
    Restart();
    std::ofstream(dataFolder + "a.png") << "not an image";
    EXPECT_FALSE(LoadBuilds("a.krc"));
    EXPECT_EQ(FirstPixel("imageA"), built);
}

// Each change of the build conditions rebuilds exactly the script it concerns.
TEST_F(GraphicsCacheTest, AChangedConditionRebuildsOnlyThatScript)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        // The scale asked for in the load after the change; the loads that prepare a case use 1.0.
        float scale;
    };
    // The scale case touches nothing on disk and differs in the request alone. The replacements in
    // the log include the opening tag where the bare value could also stand elsewhere.
    const Case cases[] = {
        {"script date",
         [this] {
             fs::last_write_time(dataFolder + "a.krc",
                                 fs::last_write_time(dataFolder + "a.krc") - std::chrono::hours(1));
         },
         1.0f},
        {"scale", [] {}, 0.8f},
        {"version", [this] { ReplaceInLog("a.krc", GetVersionString(), "0.999"); }, 1.0f},
        {"bit depth", [this] { ReplaceInLog("a.krc", "<bpp>32", "<bpp>16"); }, 1.0f},
        {"script name", [this] { ReplaceInLog("a.krc", "<extracted>a.krc", "<extracted>x"); }, 1.0f},
        {"empty log", [this] { WriteLog("a.krc", ""); }, 1.0f},
    };
    for (const Case& c : cases) {
        Restart();
        // The cases share one cache, so these loads bring both scripts back to scale 1.0 and their
        // answers are not checked. After the scale case, for example, the log of a.krc still says
        // 0.8 and this load builds it again.
        LoadBuilds("a.krc");
        LoadBuilds("b.krc");
        Restart();
        c.change();
        EXPECT_TRUE(LoadBuilds("a.krc", c.scale)) << c.what;
        // The other script keeps its cache, which shows that the conditions are judged script by
        // script.
        EXPECT_FALSE(LoadBuilds("b.krc")) << c.what;
        // At 0.8 the width of 6 comes to 4.8 and is expected as 4, so the fraction is dropped. The
        // pixel is compared at full scale only, where no resampling can have changed it.
        if (c.scale == 1.0f)
            EXPECT_EQ(FirstPixel("imageA"), Pattern(0, 0)) << c.what;
        else
            EXPECT_EQ(dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", false)).GetWidth(), 4);
    }
}

TEST_F(GraphicsCacheTest, AnotherLanguageRebuilds)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    Restart();
    GFX::SetLanguageCode("de");
    EXPECT_TRUE(LoadBuilds("a.krc"));
    EXPECT_NE(ReadLog("a.krc").find("<language>de</language>"), std::string::npos);
    Restart();
    // The language is not set back in between, so the "de" in the log now matches and the cache is
    // reused.
    EXPECT_FALSE(LoadBuilds("a.krc"));
}

TEST_F(GraphicsCacheTest, ScaleMinusOneTakesTheCachedScale)
{
    float used = 0.0f;
    // A first build with −1 is made at 1.0.
    EXPECT_TRUE(LoadBuilds("b.krc", -1.0f, &used));
    EXPECT_EQ(used, 1.0f);
    EXPECT_NE(ReadLog("b.krc").find("<scale>1.0000000</scale>"), std::string::npos);

    // Gives a.krc a cached scale other than the default, so that the load with -1 below can show
    // which of the two it takes.
    ASSERT_TRUE(LoadBuilds("a.krc", 0.8f, &used));
    EXPECT_FLOAT_EQ(used, 0.8f);
    EXPECT_NE(ReadLog("a.krc").find("<scale>" + FloatToString(0.8f, 7) + "</scale>"), std::string::npos);
    Restart();
    // With -1 the logged scale is accepted instead of compared: the load reports 0.8, builds
    // nothing and hands out the picture at its reduced width.
    EXPECT_FALSE(LoadBuilds("a.krc", -1.0f, &used));
    EXPECT_FLOAT_EQ(used, 0.8f);
    EXPECT_EQ(dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource("imageA", false)).GetWidth(), 4);
}

TEST_F(GraphicsCacheTest, ATinyOrDamagedLoggedScaleRebuilds)
{
    // The first value is a proper number but too small to be accepted, the others are not finite.
    // The loads ask for -1, since that is when the logged scale would be taken over.
    for (const char* logged : {"0.0400000", "nan", "inf"}) {
        Restart();
        LoadBuilds("a.krc", -1.0f);
        Restart();
        // Finds its text in every round because the rebuild that ended the round before was made
        // at 1.0 again.
        ReplaceInLog("a.krc", "<scale>1.0000000</scale>", std::string("<scale>") + logged + "</scale>");
        float used = 0.0f;
        EXPECT_TRUE(LoadBuilds("a.krc", -1.0f, &used)) << logged;
        EXPECT_EQ(used, 1.0f);
    }
}

TEST_F(GraphicsCacheTest, OpeningTagsInAnotherCaseAreUnderstood)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    Restart();
    std::string text = ReadLog("a.krc");
    // Closing tags keep their case, since the slash stands between the bracket and the name:
    // "<bpp>32</bpp>" becomes "<BPP>32</bpp>".
    for (const char* tag : {"extracted>", "bpp>", "scale>", "version>", "totalnodes>", "scriptdate>", "language>"})
        text = ReplaceAll(text, std::string("<") + tag, "<" + ToUpper(tag));
    WriteLog("a.krc", text);
    EXPECT_FALSE(LoadBuilds("a.krc"));
}

TEST_F(GraphicsCacheTest, AMissingOrBrokenArchiveRebuilds)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& folder)> damage;
    };
    // The log stays valid in both cases, so a rebuild can come only from the state of the archive
    // or its index.
    const Case cases[] = {
        {"Resources deleted", [](const std::string& folder) { fs::remove(folder + "Resources"); }},
        {"index unreadable", [](const std::string& folder) { std::ofstream(folder + "Indexv2") << "garbage"; }},
    };
    for (const Case& c : cases) {
        Restart();
        LoadBuilds("a.krc");
        Restart();
        c.damage(CacheFolder("a.krc"));
        EXPECT_TRUE(LoadBuilds("a.krc")) << c.what;
        EXPECT_EQ(FirstPixel("imageA"), Pattern(0, 0)) << c.what;
        // The load after the repair must find a whole cache, or the script would be built at each
        // start.
        Restart();
        EXPECT_FALSE(LoadBuilds("a.krc")) << c.what;
    }
}

TEST_F(GraphicsCacheTest, DamagedPixelBytesAreLoggedAndRebuiltInsteadOfDrawn)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    const uint32_t clean = FirstPixel("imageA");
    Restart();
    // The last byte of the stored picture: the headers still describe a whole image.
    const std::string resources = CacheFolder("a.krc") + "Resources";
    std::string bytes = LoadFileToString(resources);
    // XOR with a value other than zero is certain to change the byte, and the file keeps its
    // length, so a check of sizes would not notice.
    bytes.back() = char(bytes.back() ^ 0x5a);
    // The unnamed stream is closed at the end of this statement, so the damaged bytes are in the
    // file before the load below.
    std::ofstream(resources, std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_TRUE(LoadBuilds("a.krc"));
    EXPECT_EQ(FirstPixel("imageA"), clean);
    EXPECT_NE(LogText().find("The graphics cache of a.krc is damaged and is rebuilt"), std::string::npos);
    EXPECT_NE(LogText().find("the stored image imageA does not match its checksum"), std::string::npos);
    Restart();
    EXPECT_FALSE(LoadBuilds("a.krc"));
}

TEST_F(GraphicsCacheTest, ForcingARebuildRebuilds)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    Restart();
    // Calls the builder directly because LoadBuilds passes false for the argument that forces a
    // rebuild.
    EXPECT_EQ(builder->LoadResourceScript("a.krc", true, 1.0f), 1.0f);
    EXPECT_TRUE(builder->IsBuildMode());
}

// A renamed entry is renamed once, when the cache is built; reusing the cache needs no rebuild.
TEST_F(GraphicsCacheTest, ARenamedEntryIsReusedWithoutARebuild)
{
    WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>"
                         "<renameresource from=\"imageA\" to=\"renamed\"/>");
    ASSERT_TRUE(LoadBuilds("a.krc"));
    Restart();
    EXPECT_FALSE(LoadBuilds("a.krc"));
    // Asks the archive and not the manager, to show that the new name is the one stored in the
    // cache.
    EXPECT_TRUE(builder->GetArchive()->HasImage("renamed"));
}

// A cache that no longer fits its script (here: changed without a new date) fails while it is reused;
// the script is then built anew instead of ending the game.
TEST_F(GraphicsCacheTest, AReusedCacheThatFailsIsRebuilt)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    Restart();
    // Writing the script gives it a new date, which alone would cause a rebuild. The old date is
    // kept and put back after the writing, so that the load gets as far as reusing a cache that
    // lacks imageB.
    const auto date = fs::last_write_time(dataFolder + "a.krc");
    WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/><jpgres name=\"b.png\" "
                         "resname=\"imageB\"/></jpgtodib><renameresource from=\"imageB\" to=\"renamedB\"/>");
    fs::last_write_time(dataFolder + "a.krc", date);
    EXPECT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    EXPECT_TRUE(builder->IsBuildMode());
    EXPECT_TRUE(builder->GetArchive()->HasImage("renamedB"));
    EXPECT_EQ(FirstPixel("imageA"), Pattern(0, 0));
    Restart();
    EXPECT_FALSE(LoadBuilds("a.krc"));
}

TEST_F(GraphicsCacheTest, DiscardingEmptiesTheCache)
{
    ASSERT_TRUE(LoadBuilds("a.krc"));
    EXPECT_FALSE(builder->DiscardScriptCache("a.krc"));
    EXPECT_FALSE(fs::exists(CacheFolder("a.krc") + "Indexv2"));
    EXPECT_FALSE(fs::exists(CacheFolder("a.krc") + "extracted.log"));
    // The archive file stays behind with no content, while the index and the log are removed.
    EXPECT_EQ(fs::file_size(CacheFolder("a.krc") + "Resources"), 0u);
    EXPECT_FALSE(manager->HasResource("imageA"));
    EXPECT_EQ(builder->GetArchive()->GetImageCount(), 0u);
}

// Deleting the cache is safe, and so is damaging it: whatever is found where the game keeps a folder or a
// file that is not what the game wrote there is set aside and the cache rebuilt. Nothing is read from a
// device or a pipe, and nothing waits on one.
TEST_F(GraphicsCacheTest, WhateverStandsWhereTheCacheKeepsAFolderOrAFileIsSetAsideAndRebuilt)
{
    // Has no slash at its end, unlike the result of CacheFolder, so that a file can be put in its
    // place and ".bad" can be appended to it.
    const std::string top = cacheHome + "/marrowdaleextractedgfx";
    const std::string folder = CacheFolder("a.krc");
    const auto link = [](const std::string& target, const std::string& path) {
        // Clears the way first, as a link cannot be created where something already stands. A link
        // found here is removed itself and its target is left alone.
        fs::remove_all(path);
        fs::create_symlink(target, path);
    };
    const auto makeFolder = [](const std::string& path) {
        fs::remove_all(path);
        // The inner folder keeps this one from being empty, so a plain remove would not be enough
        // to get rid of it.
        fs::create_directories(path + "/inside");
    };
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        // The path expected to reappear with ".bad" appended. It is empty for the archives and
        // indexes cut short, where no such entry is checked.
        std::string setAside;
        // A temporary file in the way harms no cache: it is only set aside.
        bool rebuilds = true;
    };
    // Cases that replace the script's folder name it without the final slash, because the path has
    // to stand for a file or a link.
    const Case cases[] = {
        {"the cache folder a file", [&] { fs::remove_all(top), std::ofstream(top) << "in the way"; }, top},
        {"the script's folder a file", [&] { fs::remove_all(folder), std::ofstream(top + "/a.krc") << "x"; },
         top + "/a.krc"},
        {"the script's folder a link to a device", [&] { fs::remove_all(folder), link("/dev/zero", top + "/a.krc"); },
         top + "/a.krc"},
        {"the log a link to a device", [&] { link("/dev/zero", folder + "extracted.log"); }, folder + "extracted.log"},
        {"the log a folder", [&] { makeFolder(folder + "extracted.log"); }, folder + "extracted.log"},
        {"the log a pipe",
         [&] { fs::remove(folder + "extracted.log"), ::mkfifo((folder + "extracted.log").c_str(), 0600); },
         folder + "extracted.log"},
        {"the index a link to a device", [&] { link("/dev/zero", folder + "Indexv2"); }, folder + "Indexv2"},
        {"the index a folder", [&] { makeFolder(folder + "Indexv2"); }, folder + "Indexv2"},
        {"the archive a link to a device", [&] { link("/dev/zero", folder + "Resources"); }, folder + "Resources"},
        {"the archive a link to a file", [&] { link(dataFolder + "a.png", folder + "Resources"); },
         folder + "Resources"},
        {"the archive a folder", [&] { makeFolder(folder + "Resources"); }, folder + "Resources"},
        {"the log's temporary file a folder", [&] { makeFolder(folder + "extracted.log.tmp"); },
         folder + "extracted.log.tmp", false},
        {"the index's temporary file a folder", [&] { makeFolder(folder + "Indexv2.tmp"); }, folder + "Indexv2.tmp",
         false},
        {"the archive cut short",
         [&] { fs::resize_file(folder + "Resources", fs::file_size(folder + "Resources") / 2); }, ""},
        {"the index cut short", [&] { fs::resize_file(folder + "Indexv2", fs::file_size(folder + "Indexv2") / 2); },
         ""},
    };
    // Taken before the case that links the archive to this picture. A rebuild that wrote through
    // the link would overwrite the source, and the comparison after the loop would show it.
    const std::string picture = LoadFileToString(dataFolder + "a.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        fs::remove_all(top);
        // Lies beside the cache folder and not in it, so it needs its own removal. An entry left
        // from an earlier case could otherwise pass for the one expected now.
        fs::remove_all(top + ".bad");
        ASSERT_TRUE(LoadBuilds("a.krc"));
        Restart();
        c.spoil();
        // False is right for the temporary files: they are moved out of the way while the cache
        // itself is reused.
        EXPECT_EQ(LoadBuilds("a.krc"), c.rebuilds);
        EXPECT_EQ(FirstPixel("imageA"), Pattern(0, 0));
        if (!c.setAside.empty()) {
            // Looks at the entry itself without following it, so a link that was set aside counts
            // whatever it points to.
            EXPECT_TRUE(fs::exists(fs::symlink_status(c.setAside + ".bad")));
            EXPECT_NE(LogText().find("it was set aside as " + c.setAside + ".bad"), std::string::npos) << LogText();
        }
        Restart();
        EXPECT_FALSE(LoadBuilds("a.krc"));
        EXPECT_EQ(FirstPixel("imageA"), Pattern(0, 0));
    }
    // What a link pointed to is left alone.
    EXPECT_EQ(LoadFileToString(dataFolder + "a.png"), picture);
}

} // namespace
