/*
 * Runs the folder and language functions against the real file system, with HOME, XDG_DATA_HOME
 * and TMPDIR pointed into a temporary folder. The save path is chosen from the environment,
 * created on demand, and the common folder is built inside it. Obstacles such as files, pipes and
 * links are placed beforehand to drive each way out: the folder is made, a fallback is used, or a
 * box is shown and a TFatalException raised. The last tests map overrides and locale names to
 * language codes.
 */
#include "engine/foundation/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/SystemHelpers.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/TempFolder.h"

using testsupport::ScopedEnvironment;
using testsupport::TempFolder;

namespace {
// The stream is a temporary, so the file is closed and on disk when the statement ends. Used where
// a path must be blocked by something that is not a folder.
void WriteFile(const std::string& path)
{
    std::ofstream(path) << "x";
}

// Runs the call, expecting the fatal road with the text both in the box and in the exception.
template <typename Call> void ExpectFatalWithBox(Call call, const std::string& text)
{
    // The recorder has to exist before the call, because the box is shown while the call runs.
    testsupport::TRecordedMessageBoxes boxes;
    try {
        call();
        ADD_FAILURE() << "no TFatalException";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), text);
    }
    // Stops here if the count is wrong, since front() on an empty list is undefined behaviour.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown().front().text, text);
    EXPECT_EQ(boxes.Shown().front().caption, "");
    EXPECT_EQ(boxes.Shown().front().type, GFX::MessageBoxButtons::Ok);
}
} // namespace

TEST(DataFolders, LayoutUnderXdgDataHomeTable)
{
    const TempFolder temp;
    struct Case
    {
        std::optional<std::string> dataHome;
        std::string expectedBase;
    };
    // A base without a closing slash gets one. A relative value is ignored, as the XDG base
    // directory rules demand, and leads to the same place as an unset one: HOME plus
    // .local/share/.
    const Case cases[] = {
        {temp.Path() + "data", temp.Path() + "data/"},
        {temp.Path() + "deep/er/data/", temp.Path() + "deep/er/data/"}, // missing parents are created
        {std::nullopt, temp.Path() + "home/.local/share/"},
        {"relative", temp.Path() + "home/.local/share/"},
    };
    const ScopedEnvironment home("HOME", temp.Path() + "home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("<unset>"));
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(GetSaveDataPath(), c.expectedBase + "marrowdale/");
        EXPECT_EQ(GFX::TryGetSaveDataPath(), c.expectedBase + "marrowdale/");
        EXPECT_EQ(GetCommonDataPath(), c.expectedBase + "marrowdale/common/");
        EXPECT_TRUE(std::filesystem::is_directory(c.expectedBase + "marrowdale/common"));
    }
}

TEST(DataFolders, CreationFailureShowsTheBoxAndRaisesFatal)
{
    const TempFolder temp;
    WriteFile(temp.Path() + "file");
    // No folder can be made below a regular file, so this path fails even for a user with full
    // rights.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.Path() + "file/data");
    // The Try form reports the failure as an empty optional, where GetSaveDataPath raises the
    // exception.
    EXPECT_EQ(GFX::TryGetSaveDataPath(), std::nullopt);
    ExpectFatalWithBox([] { GetSaveDataPath(); }, "Fatal error: Could not create save data path!");
    // The common folder lies inside the save folder, so it fails with the save folder's text.
    ExpectFatalWithBox([] { GetCommonDataPath(); }, "Fatal error: Could not create save data path!");
}

// A file, a pipe or a link to a device where the save folder or its "common" level belongs is nothing
// the game made: it is kept under the folder's name + ".bad" (the next free one) and the folder made, with
// no box and no fatal road; the main log is told once it exists.
TEST(DataFolders, SomethingElseWhereAFolderBelongsIsKeptAsideAndTheFolderMade)
{
    const TempFolder temp;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.Path());
    // Discards warnings left by earlier tests, so that the count of three below belongs to this
    // test alone.
    GFX::TakeFolderWarnings();
    testsupport::TRecordedMessageBoxes boxes;
    WriteFile(temp.Path() + "marrowdale");
    EXPECT_EQ(GetSaveDataPath(), temp.Path() + "marrowdale/");
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.Path() + "marrowdale.bad"));
    // Takes the first free name away, so the pipe has to move to common.bad2 and the link after it
    // to common.bad3.
    WriteFile(temp.Path() + "marrowdale/common.bad");
    ASSERT_EQ(::mkfifo((temp.Path() + "marrowdale/common").c_str(), 0600), 0);
    EXPECT_EQ(GetCommonDataPath(), temp.Path() + "marrowdale/common/");
    EXPECT_TRUE(std::filesystem::is_fifo(temp.Path() + "marrowdale/common.bad2"));
    // The folder just made has to go before a link can be created under the same name.
    std::filesystem::remove_all(temp.Path() + "marrowdale/common");
    std::filesystem::create_symlink("/dev/zero", temp.Path() + "marrowdale/common");
    EXPECT_EQ(GetCommonDataPath(), temp.Path() + "marrowdale/common/");
    // Reading the link proves that the link itself was renamed, and that its target was neither
    // moved nor copied.
    EXPECT_EQ(std::filesystem::read_symlink(temp.Path() + "marrowdale/common.bad3"), "/dev/zero");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "marrowdale/common"));
    EXPECT_TRUE(boxes.Shown().empty());
    const std::vector<std::string> warnings = GFX::TakeFolderWarnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "WARNING: " + temp.Path() + "marrowdale was no folder; it is kept as " + temp.Path() +
                               "marrowdale.bad and the folder made in its place");
}

// A link to a folder is the player's way to keep the game's files elsewhere, not something in the way.
TEST(DataFolders, ALinkToAFolderIsTheFolder)
{
    const TempFolder temp;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.Path() + "data");
    std::filesystem::create_directories(temp.Path() + "elsewhere");
    std::filesystem::create_directories(temp.Path() + "data");
    std::filesystem::create_symlink(temp.Path() + "elsewhere", temp.Path() + "data/marrowdale");
    EXPECT_EQ(GetSaveDataPath(), temp.Path() + "data/marrowdale/");
    // is_symlink looks at the name without following it, so a real folder put in the link's place
    // would fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() + "data/marrowdale"));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "data/marrowdale.bad"));
}

TEST(DataFolders, TempDataPathStaysWhenWritable)
{
    const TempFolder temp;
    EXPECT_EQ(GFX::ChooseTempDataPath(temp.Path()), temp.Path());
    // The writability probe creates dummy.txt and must take it away again.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "dummy.txt"));
}

// The probe never writes through a link nor waits on a pipe of its name: it takes the name for a new file.
TEST(DataFolders, TempDataPathProbeReplacesALinkOrPipeOfItsName)
{
    const TempFolder temp;
    // Opening a pipe for writing normally blocks until a reader comes, so a probe that opened this
    // one would hang the test.
    ASSERT_EQ(::mkfifo((temp.Path() + "dummy.txt").c_str(), 0600), 0);
    EXPECT_EQ(GFX::ChooseTempDataPath(temp.Path()), temp.Path());
    // symlink_status examines the name itself. A plain exists() would follow a link and could
    // report a dangling one as gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.Path() + "dummy.txt")));
    // Writes to /dev/full fail for lack of space, so a probe that wrote through the link would
    // reject a folder that is in fact writable.
    std::filesystem::create_symlink("/dev/full", temp.Path() + "dummy.txt");
    EXPECT_EQ(GFX::ChooseTempDataPath(temp.Path()), temp.Path());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.Path() + "dummy.txt")));
}

TEST(DataFolders, TempDataPathFallsBackToTheSystemTemporaryFolder)
{
    const TempFolder temp;
    WriteFile(temp.Path() + "file");
    // This test does not create tmp itself; the fallback must make the whole path.
    const ScopedEnvironment tmpdir("TMPDIR", temp.Path() + "tmp");
    const std::string expected = temp.Path() + "tmp/" + GetTranslatedGameName() + "temp/";
    // The first candidate lies below a regular file and cannot be created, the second is empty.
    // The second round also meets the fallback folder already made by the first.
    for (const std::string& candidate : {temp.Path() + "file/sub/", std::string()}) {
        SCOPED_TRACE(candidate);
        EXPECT_EQ(GFX::ChooseTempDataPath(candidate), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST(DataFolders, TempDataPathFailureShowsTheBoxAndRaisesFatal)
{
    const TempFolder temp;
    WriteFile(temp.Path() + "file");
    // With TMPDIR naming a regular file the fallback cannot be created either, which leaves the
    // fatal road.
    const ScopedEnvironment tmpdir("TMPDIR", temp.Path() + "file");
    ExpectFatalWithBox([&] { GFX::ChooseTempDataPath(temp.Path() + "file/sub/"); },
                       "Fatal error: Could not create temporary data path!");
}

TEST(DataFolders, LanguageCodeTable)
{
    struct Case
    {
        const char* code;
        const char* active;
    };
    // Matching is exact and case-sensitive, and Swedish goes by "se": both "DE" and "sv" count as
    // unknown and give "en".
    const Case cases[] = {{"nl", "nl"}, {"fr", "fr"}, {"de", "de"}, {"it", "it"}, {"pt", "pt"}, {"es", "es"},
                          {"se", "se"}, {"en", "en"}, {"sv", "en"}, {"DE", "en"}, {"", "en"},   {"xx", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GFX::SetLanguageCode(c.code);
        EXPECT_EQ(GetLanguageCode(), c.active);
    }
    // The code is shared by the whole process, so later tests need it back at "en".
    GFX::SetLanguageCode("en");
}

TEST(DataFolders, LanguageOverrideTable)
{
    struct Case
    {
        const char* text;
        const char* code;
    };
    // An unknown override gives an empty string rather than "en", so a caller can tell it from a
    // real choice. Nothing is trimmed: "de" with a line end is refused.
    const Case cases[] = {{"de", "de"}, {"se", "se"}, {"pt", "pt"}, {"SE", ""}, {"sv", ""}, {"de\n", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GFX::LanguageCodeFromOverride(c.text), c.code);
    }
}

TEST(DataFolders, SystemLocaleTable)
{
    struct Case
    {
        const char* locale;
        const char* code;
    };
    // ca_ES and co_FR go by their territory, sv_FI and the bare sv by their language. Names that
    // match neither way, such as ja_JP and C, end at "en".
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"de_AT", "de"}, {"de_CH.UTF-8", "de"}, {"es_MX.UTF-8", "es"}, {"ca_ES@valencia", "es"},
        {"fr_CA", "fr"},       {"co_FR", "fr"}, {"nl_BE.UTF-8", "nl"}, {"it_CH", "it"},       {"pt_BR.UTF-8", "pt"},
        {"sv_FI", "se"},       {"sv", "se"},    {"en_GB.UTF-8", "en"}, {"ja_JP.UTF-8", "en"}, {"C", "en"},
        {"POSIX", "en"},       {"", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(GFX::LanguageCodeFromLocaleName(c.locale), c.code);
    }
}
