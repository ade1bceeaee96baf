// The mouse cursors' script "numerics.krc" and the pictures the build painted for it: every cursor
// at the size the cursor code shows it, with its alpha channel, and the transition's frames.

#include <map>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "tests/tools/GeneratedData.h"

using toolstest::Bitmap;
using toolstest::BuiltData;
using toolstest::LoadImage;

// Reads the cursor script into two lookup tables, one of colour pictures and one of alpha
// pictures, and builds a table of expected sizes from five fixed names and the frames of the
// animation. The size table then drives the check: each name leads to its colour picture, and that
// entry's "alpha" attribute leads to the alpha picture.
TEST(CursorScriptTest, EveryCursorHasItsSizeAndAlphaChannel)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(BuiltData() + "numerics.krc")) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    const std::string folder = BuiltData() + root->FirstChildElement("imagessubdir")->Attribute("directory") + "/";

    std::map<std::string, std::string> alphaFiles;
    for (const TiXmlElement* a = root->FirstChildElement("jpgtoalpha16")->FirstChildElement("alpha"); a;
         a = a->NextSiblingElement("alpha"))
        alphaFiles[a->Attribute("resname")] = a->Attribute("name");
    // These pointers belong to the document, so it has to outlive the map.
    std::map<std::string, const TiXmlElement*> resources;
    for (const TiXmlElement* r = root->FirstChildElement("jpgtodib")->FirstChildElement("jpgres"); r;
         r = r->NextSiblingElement("jpgres"))
        resources[r->Attribute("resname")] = r;

    const std::string transitionFrames =
        root->FirstChildElement("animations")->FirstChildElement("bmpanimation")->Attribute("frames");
    EXPECT_STREQ(root->FirstChildElement("animations")->FirstChildElement("bmpanimation")->Attribute("name"),
                 "hammer-hand-transition");
    std::map<std::string, std::pair<unsigned, unsigned>> sizes = {{"hand.bmp", {46, 51}},
                                                                  {"hammer-enlarged.bmp", {46, 51}},
                                                                  {"hourglass.bmp", {46, 51}},
                                                                  {"gem.bmp", {46, 51}},
                                                                  {"eule.bmp", {51, 43}}};
    // Cuts the list at its commas. For "a,b" (length 3) the cuts fall at 1 and, with no comma
    // left, at 3; start then becomes 4 and the loop ends.
    std::size_t start = 0;
    int frames = 0;
    while (start <= transitionFrames.size()) {
        const std::size_t comma = std::min(transitionFrames.find(',', start), transitionFrames.size());
        sizes[transitionFrames.substr(start, comma - start)] = {46, 51};
        start = comma + 1;
        ++frames;
    }
    // Counted apart from the map, where a repeated frame name would take up one entry only.
    EXPECT_EQ(frames, 8);
    // With the lookup of each name below, equal counts mean the script has no cursor beyond the
    // expected ones.
    EXPECT_EQ(resources.size(), sizes.size());
    for (const auto& [name, size] : sizes) {
        ASSERT_TRUE(resources.count(name)) << name;
        const TiXmlElement& res = *resources.at(name);
        const Bitmap colour = LoadImage(folder + res.Attribute("name"));
        ASSERT_TRUE(colour) << name;
        EXPECT_EQ(FreeImage_GetWidth(colour.get()), size.first) << name;
        EXPECT_EQ(FreeImage_GetHeight(colour.get()), size.second) << name;
        ASSERT_NE(res.Attribute("alpha"), nullptr) << name;
        const Bitmap alpha = LoadImage(folder + alphaFiles.at(res.Attribute("alpha")));
        ASSERT_TRUE(alpha) << name;
        // One byte per pixel is what lets the scan line below be indexed by x; its row, height -
        // 1, is the top one, as FreeImage stores the bottom row first.
        EXPECT_EQ(FreeImage_GetBPP(alpha.get()), 8u) << name;
        EXPECT_EQ(FreeImage_GetWidth(alpha.get()), size.first) << name;
        // The hot spot corner is open: the cursor's tip is drawn there, not its body.
        EXPECT_LT(FreeImage_GetScanLine(alpha.get(), int(size.second) - 1)[0], 128) << name;
    }
}
