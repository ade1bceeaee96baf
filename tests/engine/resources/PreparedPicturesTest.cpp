// A job's picture made from a source that is only read (the memo's, or a page of a GIF file where it
// lies) is the one made on a copy of the source in place, byte for byte as stored, and the source
// stays as it was.
#include "engine/resources/PreparedPictures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MyFIPImage.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

using GFX::TPictureJob;
using TKind = TPictureJob::TKind;

namespace {

// The bitmap as the graphics archive stores it: a BMP file with its header, palette, masks and rows.
std::string StoredBytes(FIBITMAP* dib)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    std::string bytes;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(FIF_BMP, dib, memory, BMP_DEFAULT) && FreeImage_AcquireMemory(memory, &data, &size))
        bytes.assign(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    return bytes;
}

// The old way: a copy of the whole source, worked on in place.
std::string MadeInPlace(const TPictureJob& job, FIBITMAP* source, GFX::TPictureFailure& failure)
{
    GFX::TMyFIPImage copy;
    static_cast<fipImage&>(copy) = FreeImage_Clone(source);
    copy.RefreshInfo();
    failure = GFX::PreparePicture(job, copy);
    return StoredBytes(copy);
}

class PreparedPicturesTest : public buildertest::BuilderFixture
{
};

TEST_F(PreparedPicturesTest, APictureMadeFromASourceOnlyReadIsTheOneMadeOnACopyInPlace)
{
    buildertest::WriteImage(dataFolder + "rgb.png", 37, 23, 24);
    buildertest::WriteImage(dataFolder + "rgba.png", 37, 23, 32);
    buildertest::WriteImage(dataFolder + "grey.png", 37, 23, 8);
    buildertest::WriteGif(dataFolder + "pages.gif", 2, 37, 23);
    std::vector<GFX::TMyFIPImage> files(3);
    ASSERT_TRUE(files[0].Load(dataFolder + "rgb.png"));
    ASSERT_TRUE(files[1].Load(dataFolder + "rgba.png"));
    ASSERT_TRUE(files[2].Load(dataFolder + "grey.png"));
    FIMULTIBITMAP* gif = FreeImage_OpenMultiBitmap(FIF_GIF, (dataFolder + "pages.gif").c_str(), FALSE, TRUE, TRUE, 0);
    ASSERT_NE(gif, nullptr);
    FIBITMAP* page = FreeImage_LockPage(gif, 1);
    ASSERT_NE(page, nullptr);
    struct Source
    {
        const char* name;
        FIBITMAP* bitmap;
    };
    const Source sources[] = {{"rgb", files[0]}, {"rgba", files[1]}, {"grey", files[2]}, {"gif page", page}};

    // Each kind with steps that make new bitmaps and with the flip that changes pixels in place; at
    // 1.0 and a depth it has, a job makes nothing new and gives a copy.
    struct Case
    {
        TKind kind;
        float factor;
        int16_t depth;
        bool flip;
    };
    const Case cases[] = {{TKind::Color, 0.5f, 32, true},        {TKind::Color, 1.0f, 32, false},
                          {TKind::Color, 1.0f, 24, true},        {TKind::Color, 0.61f, 16, false},
                          {TKind::Color, 1.0f, 15, true},        {TKind::Alpha, 1.0f, 8, true},
                          {TKind::Alpha, 0.37f, 8, false},       {TKind::ColorSheet, 1.0f, 32, false},
                          {TKind::ColorSheet, 0.61f, 24, false}, {TKind::AlphaSheet, 1.0f, 8, false},
                          {TKind::AlphaSheet, 0.5f, 8, false}};
    for (const Source& source : sources) {
        const std::string before = StoredBytes(source.bitmap);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.name) + " kind " + std::to_string(int(c.kind)) + " factor " +
                         std::to_string(c.factor) + " depth " + std::to_string(c.depth));
            const TPictureJob job{c.kind, "", c.factor, c.depth, FILTER_BILINEAR, c.flip};
            GFX::TPictureFailure inPlaceFailure = GFX::TPictureFailure::None;
            const std::string inPlace = MadeInPlace(job, source.bitmap, inPlaceFailure);
            GFX::TMadePicture made = GFX::PreparePictureFrom(job, source.bitmap);
            ASSERT_TRUE(made.image);
            EXPECT_EQ(made.failure, inPlaceFailure);
            EXPECT_TRUE(StoredBytes(*made.image) == inPlace);
            EXPECT_TRUE(StoredBytes(source.bitmap) == before) << "the source is left as it was";
        }
    }
    FreeImage_UnlockPage(gif, page, FALSE);
    FreeImage_CloseMultiBitmap(gif, 0);
}

} // namespace
