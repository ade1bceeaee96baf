#include "platform/catalogs/MessageCatalogCheck.h"
#include "platform/catalogs/CheckedCatalogLoader.h"
#include "tests/support/MessageCatalogBytes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::MessageCatalogLayout;
using testsupport::PutWord;

namespace {

std::string Swapped(std::string bytes, std::size_t words)
{
    for (std::size_t word = 0; word < words; ++word)
        std::swap(bytes[4 * word], bytes[4 * word + 3]), std::swap(bytes[4 * word + 1], bytes[4 * word + 2]);
    return bytes;
}

} // namespace

TEST(MessageCatalogCheckTest, SoundCatalogsPassInBothByteOrders)
{
    const std::string catalog = testsupport::SmallGermanCatalog();
    EXPECT_EQ(platform::CheckMessageCatalog(catalog), "");
    // Header and both tables in big-endian order; the strings themselves have no order.
    EXPECT_EQ(platform::CheckMessageCatalog(Swapped(catalog, 7 + 2 * 2 * 2)), "");
}

// Every table and string must lie inside the file: the toolkit reads wherever they point.
TEST(MessageCatalogCheckTest, DamagedCatalogsAreRefusedWithTheReason)
{
    const std::string good = testsupport::SmallGermanCatalog();
    const std::size_t firstOriginal = MessageCatalogLayout::kFirstTableEntry;
    const std::size_t firstTranslation = firstOriginal + 2 * 8;
    struct Case
    {
        const char* what;
        std::size_t at; // the word changed
        uint32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"no magic", 0, 0x12345678, "no message catalog"},
        {"unknown revision", 4, 0x00020000, "revision"},
        {"count beyond the file", MessageCatalogLayout::kCount, 0x10000000, "string tables"},
        {"count that overflows 32 bits", MessageCatalogLayout::kCount, 0xFFFFFFFF, "string tables"},
        {"original table outside", MessageCatalogLayout::kOriginalsTable, 0xFFFFFFF0, "string tables"},
        {"translation table outside", MessageCatalogLayout::kTranslationsTable, uint32_t(good.size()), "string tables"},
        {"hash table outside", MessageCatalogLayout::kHashSize, 1000, "hash table"},
        {"string offset outside", firstOriginal + 8 + 4, 0x7FFFFFFF, "original string 1 lies outside"},
        {"string length outside", firstTranslation + 8, 0xFFFFFFFF, "translated string 1 lies outside"},
        {"string at the very end", firstTranslation + 8 + 4, uint32_t(good.size()), "translated string 1 lies outside"},
        {"string not terminated", firstOriginal + 8, 3, "original string 1 is not terminated"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        PutWord(damaged, c.at, c.value);
        const std::string problem = platform::CheckMessageCatalog(damaged);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
    EXPECT_NE(platform::CheckMessageCatalog(good.substr(0, 27)), "");
    // Found by fuzzing: the toolkit's plural lookup crashes in a catalog without texts.
    EXPECT_EQ(platform::CheckMessageCatalog(testsupport::MessageCatalogBytes({})), "the catalog holds no texts");
    // Found by fuzzing: without a header entry the toolkit has no plural rule, and a plural lookup
    // crashes; a rule nested thousands deep overflows its parser's stack.
    EXPECT_EQ(platform::CheckMessageCatalog(testsupport::MessageCatalogBytes({{"Quit", "Beenden"}})),
              "the catalog has no header");
    const std::string deepRule = "nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')') + ";";
    EXPECT_EQ(
        platform::CheckMessageCatalog(testsupport::MessageCatalogBytes(
            {{"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + deepRule + "\n"}, {"Quit", "Beenden"}})),
        "the catalog's plural rule is too long");
    EXPECT_EQ(
        platform::CheckMessageCatalog(testsupport::MessageCatalogBytes(
            {{"",
              "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"},
             {"Quit", "Beenden"}})),
        "")
        << "a real three-form rule";
    EXPECT_NE(platform::CheckMessageCatalog(good.substr(0, good.size() - 1)), "") << "the last zero cut off";
    EXPECT_NE(platform::CheckMessageCatalog(std::string(platform::kMaxMessageCatalogBytes + 1, '\0')), "");
}

// The loader reads only the folders it was given; a damaged catalog there is refused with one line and
// leaves the texts untranslated, a sound one translates.
TEST(MessageCatalogCheckTest, TheLoaderRefusesADamagedCatalogAndLoadsASoundOne)
{
    testsupport::TempFolder folder("catalogs");
    std::string root = folder.Path();
    root.pop_back();
    std::filesystem::create_directories(root + "/de");
    std::filesystem::create_directories(root + "/nl/LC_MESSAGES");
    std::string damaged = testsupport::SmallGermanCatalog();
    PutWord(damaged, MessageCatalogLayout::kFirstTableEntry + 8 + 4, 0x7FFFFFFF);
    std::ofstream(root + "/de/default.mo", std::ios::binary) << damaged;
    std::ofstream(root + "/nl/LC_MESSAGES/default.mo", std::ios::binary) << testsupport::SmallGermanCatalog();

    std::vector<std::string> lines;
    // The toolkit owns the catalogs the loader gives it, and deletes them with the translations.
    const auto translate = [&](const char* language) {
        wxTranslations translations;
        translations.SetLoader(
            new platform::CheckedCatalogLoader({root}, [&](const std::string& line) { lines.push_back(line); }));
        translations.SetLanguage(language);
        translations.AddCatalog("default");
        const wxString* found = translations.GetTranslatedString("Quit", "default");
        return found != nullptr ? found->utf8_string() : std::string("(untranslated)");
    };
    EXPECT_EQ(translate("de"), "(untranslated)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(root + "/de/default.mo was refused (original string 1 lies outside"), std::string::npos)
        << lines[0];
    EXPECT_EQ(translate("nl"), "Beenden");
    EXPECT_EQ(translate("fr"), "(untranslated)");
    EXPECT_EQ(lines.size(), 1u) << "a missing catalog is no problem";
}

// The loader reads a file in pieces up to the largest size a catalog may have: a catalog of several
// pieces comes whole, and a file one byte over the size is refused without being read to its end.
TEST(MessageCatalogCheckTest, TheLoaderReadsALongCatalogWholeAndRefusesOneOverTheLimit)
{
    testsupport::TempFolder folder("catalogs-long");
    std::string root = folder.Path();
    root.pop_back();
    std::filesystem::create_directories(root + "/de");
    std::filesystem::create_directories(root + "/nl");
    const std::string longText = std::string(300 * 1024, 'x') + "Ende";
    std::ofstream(root + "/de/default.mo", std::ios::binary) << testsupport::MessageCatalogBytes(
        {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Long", longText}, {"Quit", "Beenden"}});
    std::ofstream(root + "/nl/default.mo", std::ios::binary) << std::string(platform::kMaxMessageCatalogBytes + 1, 'x');

    std::vector<std::string> lines;
    const auto translate = [&](const char* language, const char* text) {
        wxTranslations translations;
        translations.SetLoader(
            new platform::CheckedCatalogLoader({root}, [&](const std::string& line) { lines.push_back(line); }));
        translations.SetLanguage(language);
        translations.AddCatalog("default");
        const wxString* found = translations.GetTranslatedString(text, "default");
        return found != nullptr ? found->utf8_string() : std::string("(untranslated)");
    };
    EXPECT_EQ(translate("de", "Long"), longText);
    EXPECT_EQ(translate("de", "Quit"), "Beenden");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(translate("nl", "Quit"), "(untranslated)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(root + "/nl/default.mo was refused"), std::string::npos) << lines[0];
}
