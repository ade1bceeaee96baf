/*
 * Builds a temporary folder full of look-alikes and tests which of them
 * RemoveAbandonedPrivateFolders deletes. Next to one folder that meets the conditions stand others
 * that miss one: too young, wrong name, not a folder, still in use, or owned by another user. The
 * returned count and the files left on disk are compared after a first sweep, and again after the
 * young folder has been aged. A second test ties the name pattern to the names that
 * PrivateTempFolder really produces.
 */
#include "crashreport/AbandonedFolders.h"
#include "crashreport/PrivateTempFolder.h"

#include "tests/crashreport/support/TestFolder.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace crashreport;

namespace {
using namespace std::chrono_literals;

void Age(const std::filesystem::path& path, std::chrono::seconds age)
{
    SetModificationTimeBack(path, age);
}

TEST(AbandonedFolders, OnlyThisProgramsUnusedFoldersOfThisUserGo)
{
    const TestFolder base;
    const TestFolder elsewhere;
    // PrivateTempFolder creates its folder in the current temporary folder, so this has to be in
    // place before inUse is made, or the sweep over base would not meet it.
    const ScopedTemporaryFolder temporary(base.Path());
    const auto old = 2min;
    const auto oldFolder = [&](const std::string& name) {
        const auto folder = base.MakeFolder(name);
        base.Write(name + "/crashreport.zip", "PK");
        base.Write(name + "/userdescription.txt", "crash report submitted by Ann");
        // Ageing comes last because creating files in a folder renews its modification time.
        Age(folder, old);
        return folder;
    };

    const auto abandoned = oldFolder("kestrany-a1B2c3");
    const auto young = base.MakeFolder("kestrany-young1");
    // The suffixes have five characters, seven characters, and six with a dot among them; the last
    // name has six letters but another prefix.
    const auto otherNames = {oldFolder("kestrany-short"), oldFolder("kestrany-toolong"), oldFolder("kestrany-ab.def"),
                             oldFolder("other-abcdef")};
    const auto file = base.Write("kestrany-file12", "not a folder");
    const auto target = elsewhere.MakeFolder("target");
    elsewhere.Write("target/keep.txt", "kept");
    const auto link = base.Path() / "kestrany-link12";
    std::filesystem::create_directory_symlink(target, link);
    // The link's name fits and its target is old, so only its being a link keeps it.
    Age(target, old);
    // A running copy's folder stays, however long its report has been on its way.
    const PrivateTempFolder inUse;
    inUse.WriteFile("crashreport.zip", "PK");
    Age(inUse.GetPath(), old);
    std::optional<std::filesystem::path> othersFolder;
    // Only root may give a folder to another user; for other users this case is left out.
    if (::geteuid() == 0) {
        othersFolder = oldFolder("kestrany-nobody");
        ASSERT_EQ(::chown(othersFolder->c_str(), 65534, 65534), 0);
    }

    // Two minutes is over the one-minute limit, so just the abandoned folder counts.
    EXPECT_EQ(RemoveAbandonedPrivateFolders(base.Path(), 1min), 1);

    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(young));
    for (const auto& folder : otherNames)
        EXPECT_TRUE(std::filesystem::exists(folder / "crashreport.zip")) << folder;
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(target / "keep.txt"), "kept");
    EXPECT_TRUE(std::filesystem::exists(inUse.GetPath() / "crashreport.zip"));
    if (othersFolder) {
        EXPECT_TRUE(std::filesystem::exists(*othersFolder / "crashreport.zip"));
    }

    // Once its copy is gone, the young folder goes as well when it is old enough.
    Age(young, old);
    EXPECT_EQ(RemoveAbandonedPrivateFolders(base.Path(), 1min), 1);
    EXPECT_FALSE(std::filesystem::exists(young));
}

TEST(AbandonedFolders, TheNamePatternIsTheOneTheFoldersAreMadeWith)
{
    const TestFolder base;
    const ScopedTemporaryFolder temporary(base.Path());
    const PrivateTempFolder folder;
    // The name comes from a folder just made, so changing the naming without the pattern fails
    // here.
    EXPECT_TRUE(IsPrivateFolderName(folder.GetPath().filename().string()));
    // It ends in a hyphen and six letters, but what follows the prefix is "test-abcdef", which is
    // too long.
    EXPECT_FALSE(IsPrivateFolderName("kestrany-test-abcdef"));
    EXPECT_FALSE(IsPrivateFolderName("kestrany-"));
}
} // namespace
