// The graphics cache the tests on the game host share: a test starts with the whole scripts at the
// scale they are shared at, never with the scales earlier tests kept aside unless it asks for them,
// and what it stores back arrives whole or not at all.
#include "tests/support/SharedGraphicsCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using testsupport::TKeptScales;
using testsupport::TSharedGraphicsCache;

namespace {

std::string BuildLog(const std::string& script, const std::string& scale, const std::string& version = "1.0")
{
    return "<extracted>" + script + "</extracted><bpp>32</bpp><scale>" + scale + "</scale><version>" + version +
           "</version><totalnodes>2</totalnodes><scriptdate>7</scriptdate><language>en</language>";
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A script's cache folder as the engine leaves it; an archive that names its folder tells copies apart.
void WriteScript(const fs::path& folder, const std::string& script, const std::string& scale,
                 const std::string& version = "1.0")
{
    WriteFile(folder / "extracted.log", BuildLog(script, scale, version));
    WriteFile(folder / "Indexv2", "index");
    WriteFile(folder / "Resources", "archive of " + folder.filename().string() + " " + version);
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

class SharedGraphicsCacheTest : public ::testing::Test
{
protected:
    SharedGraphicsCacheTest()
    {
        WriteScript(shared / "a.krc", "a.krc", "1.0000000");
        WriteScript(shared / "b.krc", "b.krc", "1.0000000");
        WriteScript(shared / "a.krc@0.5000000", "a.krc", "0.5000000");
        WriteScript(shared / "b.krc@0.5000000", "b.krc", "0.5000000");
        // What no test may take: a build ahead, a test's store cut short, a script without its index.
        WriteScript(shared / "a.krc#ahead", "a.krc", "0.7000000");
        WriteScript(shared / ".staging-4242", "c.krc", "1.0000000");
        WriteScript(shared / "c.krc", "c.krc", "1.0000000");
        fs::remove(shared / "c.krc" / "Indexv2");
        // A temporary file the engine left stays behind.
        WriteFile(shared / "b.krc" / "Indexv2.tmp", "half an index");
    }

    fs::path Own() const { return fs::path(cacheHome) / "marrowdaleextractedgfx"; }

    testsupport::TempFolder root{"sharedcache"};
    const fs::path shared = fs::path(root.Path()) / "graphics-cache";
    const std::string cacheHome = root.Path() + "home/cache";
    testsupport::ScopedEnvironment environment{"MARROWDALE_TEST_GRAPHICS_CACHE", shared.string()};
};

TEST_F(SharedGraphicsCacheTest, ATestStartsWithTheWholeScriptsAndTheKeptScalesOnlyWhenItAsks)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> only;
        TKeptScales keptScales;
        std::set<std::string> taken;
    };
    const Case cases[] = {
        {"every script", {}, TKeptScales::Left, {"a.krc", "b.krc"}},
        {"with the kept scales", {}, TKeptScales::Shared, {"a.krc", "b.krc", "a.krc@0.5000000", "b.krc@0.5000000"}},
        {"some scripts", {"a.krc"}, TKeptScales::Left, {"a.krc"}},
        {"some scripts with their kept scales", {"a.krc"}, TKeptScales::Shared, {"a.krc", "a.krc@0.5000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cacheHome);
        {
            const TSharedGraphicsCache cache(cacheHome, "", c.only, c.keptScales);
            EXPECT_EQ(Names(Own()), c.taken);
            EXPECT_EQ(Names(Own() / "b.krc"),
                      (c.taken.count("b.krc") == 0 ? std::set<std::string>{}
                                                   : std::set<std::string>{"Indexv2", "Resources", "extracted.log"}));
            EXPECT_EQ(ReadFile(Own() / "a.krc" / "Resources"), "archive of a.krc 1.0");
        }
    }
}

TEST_F(SharedGraphicsCacheTest, WhatATestBuiltIsStoredWholeAndKeptScalesOnlyWhenItAsks)
{
    struct Case
    {
        const char* what;
        TKeptScales keptScales;
        std::set<std::string> stored;
    };
    const Case cases[] = {
        {"kept scales left", TKeptScales::Left, {"d.krc"}},
        {"kept scales shared", TKeptScales::Shared, {"d.krc", "a.krc@0.2500000", "b.krc@0.8000000"}},
    };
    const std::set<std::string> before = Names(shared);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"d.krc", "a.krc@0.2500000", "b.krc@0.8000000"})
            fs::remove_all(shared / name);
        fs::remove_all(cacheHome);
        WriteScript(shared / ".staging-4242", "c.krc", "1.0000000");
        {
            const TSharedGraphicsCache cache(cacheHome, "", {}, c.keptScales);
            // A new script; a scale the test kept aside; a script built at another scale than the shared
            // one; one for newer data; a build cut short before its index.
            WriteScript(Own() / "d.krc", "d.krc", "1.0000000");
            WriteScript(Own() / "a.krc@0.2500000", "a.krc", "0.2500000");
            fs::remove_all(Own() / "b.krc");
            WriteScript(Own() / "b.krc", "b.krc", "0.8000000");
            fs::remove_all(Own() / "a.krc");
            WriteScript(Own() / "a.krc", "a.krc", "1.0000000", "2.0");
            WriteScript(Own() / "e.krc", "e.krc", "1.0000000");
            fs::remove(Own() / "e.krc" / "Indexv2");
        }
        std::set<std::string> expected = before;
        expected.erase(".staging-4242");
        expected.insert(".lock");
        expected.insert(c.stored.begin(), c.stored.end());
        EXPECT_EQ(Names(shared), expected);
        EXPECT_EQ(Names(shared / "d.krc"), (std::set<std::string>{"Indexv2", "Resources", "extracted.log"}));
        EXPECT_EQ(ReadFile(shared / "a.krc" / "Resources"), "archive of a.krc 2.0") << "newer data replaces";
        EXPECT_EQ(ReadFile(shared / "b.krc" / "extracted.log"), BuildLog("b.krc", "1.0000000"));
        fs::remove_all(shared / "a.krc");
        WriteScript(shared / "a.krc", "a.krc", "1.0000000");
    }
}

// The copy a test starts with is its own: the engine replaces a file rather than writing into it, and
// whatever the test's cache then holds never reaches the shared folder.
TEST_F(SharedGraphicsCacheTest, ATestsChangesReachTheSharedFolderOnlyAsAWholeStore)
{
    {
        const TSharedGraphicsCache cache(cacheHome);
        fs::remove(Own() / "a.krc" / "Resources");
        WriteFile(Own() / "a.krc" / "Resources", "rebuilt");
        EXPECT_EQ(ReadFile(shared / "a.krc" / "Resources"), "archive of a.krc 1.0");
    }
    // Same data: the shared copy stays.
    EXPECT_EQ(ReadFile(shared / "a.krc" / "Resources"), "archive of a.krc 1.0");
}

} // namespace
