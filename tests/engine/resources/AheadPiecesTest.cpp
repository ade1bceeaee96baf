// A script's pictures built ahead in pieces (its plan; a large source picture's decoding, then its pixel
// work, or a few small ones a piece; the script's parse; its cuts and stores in batches) and built at
// once on worker threads: the same bytes in the graphics cache as a build in one go, and a piece that
// does no more than one large picture's decoding or pixel work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/PreparedPictures.h"
#include "engine/resources/ScaleStash.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

using TAheadPiece = GFX::TScaleAhead::TAheadPiece;
using TKind = GFX::TPictureJob::TKind;

// Every way a build makes a source picture: a picture stored whole with its alpha channel, a sheet
// resized as a whole and cut, a sheet cut first and its pieces resized, glyphs of a resized font sheet.
const char* const kScript = "<jpgtodib><jpgres name=\"stone.png\" alpha=\"mask.png\"/></jpgtodib>"
                            "<jpgtoalpha16><alpha name=\"mask24.png\" resname=\" \"/></jpgtoalpha16>"
                            "<dibcollection name=\"C\" dibres=\"sheet.png\" alphares=\"sheeta.png\">"
                            "<dibcollectionitem name=\"gem\" abscoords=\"4,2,30,26\"/></dibcollection>"
                            "<dibcollection name=\"D\" dibres=\"sheet.png\" extractionmode=\"accurate\">"
                            "<dibcollectionitem name=\"cut\" abscoords=\"0,0,21,13\"/></dibcollection>"
                            "<fontres name=\"F\" dibres=\"font.png\" alphares=\"fonta.png\" lineheight=\"12\">\n"
                            "<char id=\"65\" x=\"0\" y=\"0\" width=\"9\" height=\"14\" xoffset=\"1\" yoffset=\"2\" "
                            "xadvance=\"0\"/></fontres>";

class AheadPiecesTest : public BuilderFixture
{
protected:
    AheadPiecesTest()
    {
        WriteImage(dataFolder + "stone.png", 37, 23, 24);
        WriteImage(dataFolder + "mask.png", 37, 23, 8);
        WriteImage(dataFolder + "mask24.png", 19, 11, 24);
        WriteImage(dataFolder + "sheet.png", 64, 48, 32);
        WriteImage(dataFolder + "sheeta.png", 64, 48, 8);
        WriteImage(dataFolder + "font.png", 64, 16, 24);
        WriteImage(dataFolder + "fonta.png", 64, 16, 8);
        WriteScript("s.krc", kScript);
    }

    // The graphics cache's files of the script at the scale, kept ahead.
    std::string KeptFile(float scale, const std::string& file) const
    {
        return GFX::TScaleStash(CacheFolder("s.krc")).FolderFor(FloatToString(scale, 7)) + file;
    }
    // The kept scale moved out of the way, so that the script builds at that scale again.
    void ForgetKept(float scale) const { fs::remove_all(fs::path(KeptFile(scale, "")).parent_path()); }
    // Built ahead in pieces; the pieces taken.
    int BuildInPieces(float scale, const char* script = "s.krc")
    {
        int pieces = 1;
        for (TAheadPiece piece = builder->GetScaleAhead().BuildScaleAheadPiece(script, scale);
             piece == TAheadPiece::More; piece = builder->GetScaleAhead().BuildScaleAheadPiece(script, scale))
            ++pieces;
        return pieces;
    }
};

TEST_F(AheadPiecesTest, APlanNamesEverySourcePictureOnceAndMakesNothing)
{
    ASSERT_EQ(builder->LoadResourceScript("s.krc", false, 1.0f), 1.0f);
    const std::size_t resources = manager->GetResourceCount();
    const std::size_t held = builder->GetPictures().GetSourceImages().GetHeldBytes();
    const std::vector<GFX::TPictureJob> jobs = builder->GetScaleAhead().PlanScript("s.krc", 0.5f);

    struct Expected
    {
        TKind kind;
        const char* file;
        float factor;
    };
    const Expected expected[] = {{TKind::Color, "stone.png", 0.5f},       {TKind::Alpha, "mask.png", 0.5f},
                                 {TKind::Alpha, "mask24.png", 0.5f},      {TKind::ColorSheet, "sheet.png", 0.5f},
                                 {TKind::AlphaSheet, "sheeta.png", 0.5f}, {TKind::ColorSheet, "sheet.png", 1.0f},
                                 {TKind::ColorSheet, "font.png", 0.5f},   {TKind::AlphaSheet, "fonta.png", 0.5f}};
    ASSERT_EQ(jobs.size(), std::size(expected));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(jobs[i].kind, expected[i].kind);
        EXPECT_EQ(jobs[i].path, dataFolder + expected[i].file);
        EXPECT_EQ(jobs[i].factor, expected[i].factor);
    }
    EXPECT_EQ(manager->GetResourceCount(), resources) << "nothing registered";
    EXPECT_EQ(builder->GetPictures().GetSourceImages().GetHeldBytes(), held) << "nothing decoded";
    EXPECT_EQ(builder->GetPictures().GetPrepared().GetCount(), 0u);
    EXPECT_EQ(builder->GetScale(), 1.0f);
    EXPECT_TRUE(builder->GetScaleAhead().PlanScript("missing.krc", 0.5f).empty());
}

TEST_F(AheadPiecesTest, APieceMakesOneLargePictureOrSmallOnesTogetherAndTheLastBuildsTheScript)
{
    // Noise does not compress: each of these files is larger than a piece decodes, the others far smaller.
    const PixelFunction noise = [](int x, int y) { return uint32_t(x * 2654435761u ^ y * 40503u) * 2246822519u >> 8; };
    WriteImage(dataFolder + "large1.png", 700, 700, 24, noise);
    WriteImage(dataFolder + "large2.png", 700, 700, 24, noise);
    // An even grey: a small file of the large picture's size.
    WriteImage(dataFolder + "maskp.png", 700, 700, 8);
    WriteScript("p.krc", "<jpgtodib><jpgres name=\"stone.png\" resname=\"pStone\"/><jpgres name=\"large1.png\"/>"
                         "<jpgres name=\"large2.png\" alpha=\"maskp.png\"/>"
                         "<jpgres name=\"sheet.png\" resname=\"pSheet\"/></jpgtodib>");
    ASSERT_EQ(builder->LoadResourceScript("s.krc", false, 1.0f), 1.0f);
    const uint64_t aheadBefore = builder->GetScaleAhead().GetScalesBuiltAhead();

    struct Case
    {
        const char* script;
        // The pictures made once each piece of pictures is done: a large one's source is decoded in a
        // piece, given to the memo in the next and made in the third.
        std::vector<std::size_t> made;
        // The pieces of stores: they share a piece up to a bound of pixels, a large one has its own.
        int storePieces;
    };
    const Case cases[] = {{"s.krc", {8}, 1}, {"p.krc", {1, 1, 1, 2, 2, 2, 3, 5}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        for (const std::size_t made : c.made) {
            EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece(c.script, 0.5f), TAheadPiece::More);
            EXPECT_EQ(builder->GetPictures().GetPrepared().GetCount(), made);
            EXPECT_FALSE(builder->GetScaleAhead().HasScaleReady(c.script, 0.5f));
        }
        // The parse, which takes the pictures made; the last piece of its stores ends the build.
        EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece(c.script, 0.5f), TAheadPiece::More);
        EXPECT_EQ(builder->GetPictures().GetPrepared().GetCount(), 0u) << "the parse used them all";
        for (int piece = 1; piece < c.storePieces; ++piece) {
            EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece(c.script, 0.5f), TAheadPiece::More);
            EXPECT_FALSE(builder->GetScaleAhead().HasScaleReady(c.script, 0.5f));
        }
        EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece(c.script, 0.5f), TAheadPiece::Built);
        EXPECT_TRUE(builder->GetScaleAhead().HasScaleReady(c.script, 0.5f));
        EXPECT_EQ(builder->GetPictures().GetPrepared().GetCount(), 0u) << "the build used them all";
        EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece(c.script, 0.5f), TAheadPiece::Nothing)
            << "ready already";
    }
    EXPECT_EQ(builder->GetScaleAhead().GetScalesBuiltAhead(), aheadBefore + 2);
}

TEST_F(AheadPiecesTest, AnotherScaleStartsAnewAndItsBuildIsWhole)
{
    ASSERT_EQ(builder->LoadResourceScript("s.krc", false, 1.0f), 1.0f);
    ASSERT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece("s.krc", 0.5f), TAheadPiece::More);
    EXPECT_EQ(BuildInPieces(0.75f), 3);
    EXPECT_TRUE(builder->GetScaleAhead().HasScaleReady("s.krc", 0.75f));
    EXPECT_FALSE(builder->GetScaleAhead().HasScaleReady("s.krc", 0.5f));
    EXPECT_EQ(builder->LoadResourceScript("s.krc", false, 0.75f), 0.75f);
    EXPECT_FALSE(builder->IsBuildMode()) << "the pictures built in pieces are taken back whole";
}

// The same bytes whichever way the pictures were made: in one go (each made as the build reaches it),
// in pieces (the many large items' cuts and stores in several batches), and at once with the pictures
// made on workers first.
TEST_F(AheadPiecesTest, PiecesAndWorkersStoreTheSameBytesAsOneBuild)
{
    WriteImage(dataFolder + "big.png", 512, 384, 32);
    WriteImage(dataFolder + "biga.png", 512, 384, 8);
    std::string items;
    for (int i = 0; i < 12; ++i) {
        const int left = (i % 4) * 128;
        const int top = (i / 4) * 128;
        items += "<dibcollectionitem name=\"big" + std::to_string(i) + "\" abscoords=\"" + std::to_string(left) + "," +
                 std::to_string(top) + "," + std::to_string(left + 128) + "," + std::to_string(top + 128) + "\"/>";
    }
    WriteScript("m.krc", "<dibcollection name=\"M\" dibres=\"big.png\" alphares=\"biga.png\" "
                         "extractionmode=\"accurate\">" +
                             items + "</dibcollection>");
    struct Case
    {
        const char* script;
        // The fewest pieces the build in pieces takes: plan and pictures, parse, stores.
        int fewestPieces;
    };
    const Case cases[] = {{"s.krc", 3}, {"m.krc", 4}};
    const float scales[] = {0.5f, 0.37f, 1.0f};
    for (const Case& c : cases)
        for (const float scale : scales) {
            SCOPED_TRACE(std::string(c.script) + " at " + std::to_string(scale));
            const std::string script = c.script;
            const auto kept = [&](const std::string& file) {
                return GFX::TScaleStash(CacheFolder(script)).FolderFor(FloatToString(scale, 7)) + file;
            };
            const auto forget = [&] { fs::remove_all(fs::path(kept("")).parent_path()); };
            ASSERT_EQ(builder->LoadResourceScript(script, false, 0.25f), 0.25f);
            forget();
            ASSERT_TRUE(builder->GetScaleAhead().BuildScaleAhead(script, scale));
            const std::string whole = LoadFileToString(kept("Resources"));
            const std::string wholeIndex = LoadFileToString(kept("Indexv2"));
            ASSERT_FALSE(whole.empty());

            forget();
            EXPECT_GE(BuildInPieces(scale, c.script), c.fewestPieces);
            EXPECT_TRUE(LoadFileToString(kept("Resources")) == whole) << "in pieces";
            EXPECT_TRUE(LoadFileToString(kept("Indexv2")) == wholeIndex) << "in pieces";

            forget();
            ASSERT_EQ(builder->LoadResourceScript(script, true, scale), scale);
            ASSERT_TRUE(builder->IsBuildMode());
            EXPECT_TRUE(LoadFileToString(CacheFolder(script) + "Resources") == whole) << "on workers";
            EXPECT_EQ(builder->GetPictures().GetPrepared().GetCount(), 0u);
            EXPECT_EQ(builder->GetPictures().GetPreparedCutCount(), 0u);
        }
}

// The items of a build at once are cut on the workers out of the sheets made there, each once, those of
// sheets that could not be made left to the build; nothing is registered.
TEST_F(AheadPiecesTest, TheWorkersCutThePlannedItemsOfThePreparedSheets)
{
    WriteScript("two.krc", "<dibcollection name=\"C\" dibres=\"sheet.png\" alphares=\"sheeta.png\">"
                           "<dibcollectionitem name=\"a\" abscoords=\"0,0,8,8\"/>"
                           "<dibcollectionitem name=\"b\" abscoords=\"8,0,30,20\"/></dibcollection>"
                           "<dibcollection name=\"D\" dibres=\"missing.png\">"
                           "<dibcollectionitem name=\"c\" abscoords=\"0,0,4,4\"/></dibcollection>");
    struct Case
    {
        const char* script;
        std::size_t cuts;
    };
    const Case cases[] = {{"s.krc", 2}, {"two.krc", 2}, {"missing.krc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GFX::TPictureCutter& pictures = builder->GetPictures();
        const std::size_t resources = manager->GetResourceCount();
        pictures.PrepareOnWorkers(builder->GetScaleAhead().PlanScript(c.script, 0.5f));
        EXPECT_EQ(pictures.GetPreparedCutCount(), c.cuts);
        EXPECT_EQ(manager->GetResourceCount(), resources);
        pictures.PrepareCuts();
        EXPECT_EQ(pictures.GetPreparedCutCount(), 0u) << "the plan of cuts is let go once made";
        pictures.GetPrepared().Clear();
    }
}

// A whole build of the script while its build in pieces is under way takes the folder over; the pieces
// then start anew and end in a whole build of the same bytes.
TEST_F(AheadPiecesTest, AWholeBuildAmidThePiecesEndsThemAndTheyStartAnew)
{
    ASSERT_EQ(builder->LoadResourceScript("s.krc", false, 1.0f), 1.0f);
    ASSERT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece("s.krc", 0.5f), TAheadPiece::More);
    ASSERT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece("s.krc", 0.5f), TAheadPiece::More)
        << "parsed, stores under way";
    ASSERT_TRUE(builder->GetScaleAhead().BuildScaleAhead("s.krc", 0.5f));
    const std::string whole = LoadFileToString(KeptFile(0.5f, "Resources"));
    EXPECT_EQ(builder->GetScaleAhead().BuildScaleAheadPiece("s.krc", 0.5f), TAheadPiece::Nothing) << "ready already";
    EXPECT_FALSE(fs::exists(fs::path(CacheFolder("s.krc")).parent_path().string() + "#ahead"));
    ForgetKept(0.5f);
    EXPECT_EQ(BuildInPieces(0.5f), 3);
    EXPECT_TRUE(LoadFileToString(KeptFile(0.5f, "Resources")) == whole);
}

TEST_F(AheadPiecesTest, WorkersLeaveTheDecodedSourcesToTheMemoAndTheWarningsToTheBuild)
{
    ASSERT_EQ(builder->LoadResourceScript("s.krc", false, 0.5f), 0.5f);
    EXPECT_GT(builder->GetPictures().GetSourceImages().GetHeldBytes(), 0u);
    EXPECT_NE(LogText().find("Warning: alpha channel mask24.png has color resolution of 24"), std::string::npos);
    const uint64_t hits = builder->GetPictures().GetSourceImages().GetHitCount();
    ASSERT_EQ(builder->LoadResourceScript("s.krc", true, 0.75f), 0.75f);
    EXPECT_GE(builder->GetPictures().GetSourceImages().GetHitCount(), hits + 7) << "nothing decoded again";
}

} // namespace
