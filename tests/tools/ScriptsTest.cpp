// The resource scripts of the data set and what the build made for them: well-formed scripts,
// every named picture present with an 8-bit alpha channel of its own size, and every glyph of the
// font sheets inside its sheet.

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "tests/tools/GeneratedData.h"

namespace {

using toolstest::Bitmap;
using toolstest::BuiltData;
using toolstest::LoadImage;

// What the build made; the scripts name their pictures relative to it.
const std::string kLoadingScript = BuiltData() + "resources-loadingwindow.krc";
// These paths are put together during static initialisation. BuiltData() is a function over a
// macro, so they don't depend on an object of another file being ready first.
const std::string kFontScript = BuiltData() + "fonts.krc";
const std::string kLoadingImages = BuiltData() + "images/loading/";
const std::string kFontSheets = BuiltData() + "fonts/";

// Reads an integer attribute and records a failure when it is missing or not a number. The failure
// can't be an ASSERT, which returns without a value and so doesn't compile in a function that
// returns one. The caller goes on with -1, which the checks on sizes and positions then reject as
// well.
int Int(const TiXmlElement& element, const char* name)
{
    int value = -1;
    EXPECT_EQ(element.QueryIntAttribute(name, &value), TIXML_SUCCESS)
        << "row " << element.Row() << ": " << element.ValueStr() << " has no integer " << name;
    return value;
}

TEST(ScriptsTest, ScriptsAreKscriptDocuments)
{
    // The element names allowed directly under the root; what is nested inside them isn't looked
    // at here.
    const std::set<std::string> topLevel = {"jpgtoalpha16",   "dib8toalpha16", "jpgtodib",      "animations",
                                            "transformeddib", "fontres",       "dibcollection", "singlecharfontres",
                                            "stringmap",      "intmap",        "aliases",       "imagessubdir",
                                            "renameresource"};
    // The source template is checked next to the built scripts, so a mistake shows up in the file
    // it was written in.
    const std::string scripts[] = {kLoadingScript, std::string(MARROWDALE_SOURCE_DIR) + "/data/fonts.krc.in",
                                   kFontScript};
    for (const std::string& path : scripts) {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path)) << path << ": " << document.ErrorDesc();
        const TiXmlElement* root = document.RootElement();
        ASSERT_NE(root, nullptr) << path;
        EXPECT_EQ(root->ValueStr(), "kscript") << path;
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
            EXPECT_TRUE(topLevel.count(e->ValueStr())) << path << ": unexpected element " << e->ValueStr();
    }
}

// Follows each resource to its files: a jpgres entry names the colour file and, through its
// "alpha" attribute, a resource of the jpgtoalpha16 section, whose entry in turn names the alpha
// file. Both pictures are then loaded and measured against the same size.
TEST(ScriptsTest, LoadingWindowPicturesHaveTheirSizesAndAlphaChannels)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(kLoadingScript)) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->FirstChildElement("imagessubdir"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("imagessubdir")->Attribute("directory"), "images/loading");

    std::map<std::string, std::string> alphaFiles; // resource name -> file
    for (const TiXmlElement* a = root->FirstChildElement("jpgtoalpha16")->FirstChildElement("alpha"); a;
         a = a->NextSiblingElement("alpha"))
        alphaFiles[a->Attribute("resname")] = a->Attribute("name");

    // The sizes other scripts and the screen layout are written against (1024x768 design size).
    struct Case
    {
        const char* resource;
        unsigned width, height;
        // Whether the entry must name an alpha; false demands that it names none.
        bool alpha;
    };
    const Case cases[] = {
        {"loading-background", 1024, 768, false},
        {"logo-en", 680, 270, true},
        {"logo-de", 680, 270, true},
        {"logo-tq", 340, 120, true},
        {"publisherlogo", 340, 120, true},
        {"loadingbar-frame", 600, 52, true},
        {"loadingbar-fill", 568, 20, false},
    };
    std::map<std::string, const TiXmlElement*> colourResources;
    for (const TiXmlElement* r = root->FirstChildElement("jpgtodib")->FirstChildElement("jpgres"); r;
         r = r->NextSiblingElement("jpgres"))
        colourResources[r->Attribute("resname")] = r;
    // The map keeps one entry per resource name, so this counts distinct names. Together with the
    // lookups below it shows that the script lists these resources and no others.
    EXPECT_EQ(colourResources.size(), std::size(cases));
    for (const Case& c : cases) {
        ASSERT_TRUE(colourResources.count(c.resource)) << c.resource;
        const TiXmlElement& res = *colourResources.at(c.resource);
        const Bitmap colour = LoadImage(kLoadingImages + res.Attribute("name"));
        ASSERT_TRUE(colour) << res.Attribute("name");
        EXPECT_EQ(FreeImage_GetWidth(colour.get()), c.width) << c.resource;
        EXPECT_EQ(FreeImage_GetHeight(colour.get()), c.height) << c.resource;
        const char* alphaName = res.Attribute("alpha");
        EXPECT_EQ(alphaName != nullptr, c.alpha) << c.resource;
        if (!alphaName)
            continue;
        ASSERT_TRUE(alphaFiles.count(alphaName)) << c.resource << " names an alpha the script does not make";
        const Bitmap alpha = LoadImage(kLoadingImages + alphaFiles.at(alphaName));
        ASSERT_TRUE(alpha) << alphaFiles.at(alphaName);
        EXPECT_EQ(FreeImage_GetBPP(alpha.get()), 8u) << alphaFiles.at(alphaName);
        EXPECT_EQ(FreeImage_GetWidth(alpha.get()), c.width) << alphaFiles.at(alphaName);
        EXPECT_EQ(FreeImage_GetHeight(alpha.get()), c.height) << alphaFiles.at(alphaName);
    }
}

// Goes through the fontres entries one at a time and holds each glyph table against its two
// sheets. Glyph ids have to be unique within one entry only, while the pair of name and type has
// to be unique across the whole script.
TEST(ScriptsTest, FontSetsHoldEveryGlyphInsideTheirSheets)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(kFontScript)) << document.ErrorDesc();
    // Pairs of font name and type, so that a normal and a strong set may share a name.
    std::set<std::pair<std::string, std::string>> sets;
    std::set<std::string> strongFonts;
    for (const TiXmlElement* font = document.RootElement()->FirstChildElement("fontres"); font;
         font = font->NextSiblingElement("fontres")) {
        const std::string name = font->Attribute("name");
        // An entry without a type counts as "normal", so it clashes with one of the same name that
        // says so outright.
        const std::string type = font->Attribute("type") ? font->Attribute("type") : "normal";
        // Int() knows only the row and the element; the trace adds the font to each failure of
        // this round.
        SCOPED_TRACE(name + " " + type);
        EXPECT_TRUE(sets.insert({name, type}).second) << "two sets of the same kind";
        if (type == "strong")
            strongFonts.insert(name);
        EXPECT_GT(Int(*font, "lineheight"), 0);
        // A render element is input for the font sheet tool; the finished script has char elements
        // in its place.
        EXPECT_EQ(font->FirstChildElement("render"), nullptr);

        const Bitmap colour = LoadImage(kFontSheets + font->Attribute("dibres"));
        const Bitmap alpha = LoadImage(kFontSheets + font->Attribute("alphares"));
        // The sizes read next need both pictures, so a sheet that didn't load ends the test here.
        ASSERT_TRUE(colour && alpha);
        const int width = int(FreeImage_GetWidth(colour.get())), height = int(FreeImage_GetHeight(colour.get()));
        EXPECT_EQ(FreeImage_GetBPP(alpha.get()), 8u);
        EXPECT_EQ(int(FreeImage_GetWidth(alpha.get())), width);
        EXPECT_EQ(int(FreeImage_GetHeight(alpha.get())), height);

        std::set<int> ids;
        for (const TiXmlElement* c = font->FirstChildElement("char"); c; c = c->NextSiblingElement("char")) {
            const int id = Int(*c, "id"), x = Int(*c, "x"), y = Int(*c, "y");
            const int w = Int(*c, "width"), h = Int(*c, "height");
            // Characters are single bytes, hence 0 to 255; the list of needed letters below uses
            // the same numbering.
            EXPECT_TRUE(id >= 0 && id <= 255) << id;
            EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
            // The right and bottom edges may touch the sheet's border: a glyph 10 wide at x 246
            // ends on column 255, the last of a sheet 256 wide. Even the space, which is required
            // below, needs a box of at least one pixel.
            EXPECT_TRUE(x >= 0 && y >= 0 && w >= 1 && h >= 1 && x + w <= width && y + h <= height)
                << "id " << id << " at " << x << "," << y << " " << w << "x" << h << " outside " << width << "x"
                << height;
            // With an advance of zero the next character would land on top of this one.
            EXPECT_GT(Int(*c, "xadvance"), 0) << id;
        }
        // The letters German, French and Spanish texts need, by their Windows-1252 bytes.
        for (const int needed :
             std::initializer_list<int>{'A',  'Z',  'a',  'z',  '0',  '9',  ' ',  '!',  '?',  0xC4, 0xD6, 0xDC,
                                        0xE4, 0xF6, 0xFC, 0xDF, 0xE9, 0xE8, 0xEA, 0xE0, 0xE7, 0xF1, 0xBF, 0xA1})
            EXPECT_TRUE(ids.count(needed)) << "character " << needed << " missing";
        // Kerning pairs may only name glyphs of this same set, so the char loop has to have filled
        // ids first. A pair with amount 0 would change nothing and is refused.
        for (const TiXmlElement* k = font->FirstChildElement("kerning"); k; k = k->NextSiblingElement("kerning")) {
            EXPECT_TRUE(ids.count(Int(*k, "first")) && ids.count(Int(*k, "second")));
            EXPECT_NE(Int(*k, "amount"), 0);
        }
    }
    for (const char* font : {"bigrio", "bigrio-glowing", "mediumrio", "smallrio", "baddog-tut"})
        EXPECT_TRUE(sets.count({font, "normal"})) << font;
    // For the normal kind further fonts are allowed, but the strong sets must be exactly these
    // two: an additional one fails just as a missing one does.
    EXPECT_EQ(strongFonts, (std::set<std::string>{"smallrio", "baddog-tut"}));
}

} // namespace
