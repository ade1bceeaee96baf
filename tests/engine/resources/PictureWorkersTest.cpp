// The pictures made on worker threads are the ones the calling thread makes alone, byte for byte, round
// after round: decoded from files or copied from the memo, of every kind of job.
//
// MARROWDALE_PICTURE_STRESS_FOLDER=<folder of pictures> and MARROWDALE_PICTURE_STRESS_ROUNDS=<n> make the
// same test a stress of the game's own pictures (the built data's images/board folder, say), to run many
// copies side by side on a loaded machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MyFIPImage.h"
#include "engine/resources/PictureWorkers.h"
#include "engine/resources/PreparedPictures.h"
#include "engine/resources/SourceImageMemo.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

namespace fs = std::filesystem;
using GFX::TPictureJob;
using TKind = TPictureJob::TKind;

namespace {

// Every kind of job at the depths and filters a build uses.
std::vector<TPictureJob> JobsFor(const std::vector<std::string>& paths, float factor)
{
    std::vector<TPictureJob> jobs;
    for (const std::string& path : paths) {
        jobs.push_back(TPictureJob{TKind::Color, path, factor, 32, FILTER_BILINEAR, true});
        jobs.push_back(TPictureJob{TKind::Color, path, factor, 16, FILTER_BICUBIC, false});
        jobs.push_back(TPictureJob{TKind::Alpha, path, factor, 8, FILTER_BILINEAR, true});
        jobs.push_back(TPictureJob{TKind::ColorSheet, path, factor, 24, FILTER_CATMULLROM, false});
        jobs.push_back(TPictureJob{TKind::AlphaSheet, path, 1.0f, 8, FILTER_BOX, false});
    }
    return jobs;
}

// Geometry and pixel bytes, row by row (the padding of a row is not the picture's).
std::string BytesOf(const GFX::TMyFIPImage& image)
{
    std::string bytes = std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + "x" +
                        std::to_string(image.GetBitsPerPixel()) + ":";
    const std::size_t rowBytes = (std::size_t(image.GetWidth()) * std::size_t(image.GetBitsPerPixel()) + 7) / 8;
    for (int row = 0; row < image.GetHeight(); ++row)
        bytes.append(reinterpret_cast<const char*>(image.GetBits()) + std::ptrdiff_t(row) * image.GetPitch(), rowBytes);
    return bytes;
}

// What the calling thread alone makes of each job; empty where it fails.
std::vector<std::string> MadeAlone(const std::vector<TPictureJob>& jobs)
{
    std::vector<std::string> made;
    for (const TPictureJob& job : jobs) {
        GFX::TMyFIPImage image;
        const bool good = image.Load(job.path) && GFX::PreparePicture(job, image) == GFX::TPictureFailure::None;
        made.push_back(good ? BytesOf(image) : std::string());
    }
    return made;
}

// As many as a build of the game may use, whatever it uses now.
constexpr unsigned kThreads = 4;

int RoundsWanted()
{
    const char* rounds = std::getenv("MARROWDALE_PICTURE_STRESS_ROUNDS");
    return rounds != nullptr ? std::max(1, std::atoi(rounds)) : 10;
}

class PictureWorkersTest : public buildertest::BuilderFixture
{
protected:
    // Pictures like the game's: colour and grey sheets, a noisy picture that takes long to decode, a
    // JPEG, a palette picture; or the pictures of the stress folder.
    std::vector<std::string> Pictures()
    {
        std::vector<std::string> paths;
        if (const char* folder = std::getenv("MARROWDALE_PICTURE_STRESS_FOLDER")) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                paths.push_back(entry.path().string());
            std::sort(paths.begin(), paths.end());
            return paths;
        }
        const buildertest::PixelFunction noise = [](int x, int y) {
            return uint32_t(x * 2654435761u ^ y * 40503u) * 2246822519u >> 8;
        };
        struct Picture
        {
            const char* name;
            int width, height, bitsPerPixel;
            bool noisy;
            FREE_IMAGE_FORMAT format;
        };
        const Picture pictures[] = {
            {"sheet.png", 492, 123, 24, false, FIF_PNG},    {"sheet-alpha.png", 492, 123, 8, false, FIF_PNG},
            {"glows.png", 301, 301, 24, true, FIF_PNG},     {"wide.png", 507, 29, 32, true, FIF_PNG},
            {"backdrop.jpg", 320, 200, 24, true, FIF_JPEG}, {"small.bmp", 17, 9, 24, false, FIF_BMP}};
        for (const Picture& picture : pictures) {
            paths.push_back(dataFolder + picture.name);
            buildertest::WriteImage(paths.back(), picture.width, picture.height, picture.bitsPerPixel,
                                    picture.noisy ? noise : buildertest::PixelFunction(buildertest::Pattern),
                                    picture.format);
        }
        return paths;
    }
};

TEST_F(PictureWorkersTest, TheWorkersMakeWhatTheCallingThreadMakesAloneRoundAfterRound)
{
    const std::vector<TPictureJob> jobs = JobsFor(Pictures(), 0.61f);
    const std::vector<std::string> alone = MadeAlone(jobs);
    ASSERT_EQ(std::count(alone.begin(), alone.end(), std::string()), 0) << "every job can be made";

    GFX::TSourceImageMemo memo(std::size_t(1) << 30);
    const int rounds = RoundsWanted();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every other round starts with the sources in the memo, as the next scale of a script does.
        if (round % 2 == 0)
            memo.Clear();
        GFX::TPreparedPictures prepared;
        GFX::PrepareOnWorkers(jobs, memo, prepared, kThreads);
        ASSERT_EQ(prepared.GetCount(), jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            int32_t sourceBitsPerPixel = 0;
            const std::shared_ptr<const GFX::TMyFIPImage> image = prepared.Lend(jobs[i], sourceBitsPerPixel);
            ASSERT_TRUE(image) << jobs[i].path;
            ASSERT_TRUE(BytesOf(*image) == alone[i]) << jobs[i].path << " job " << i;
        }
    }
    EXPECT_EQ(LogText().find("Freeimage Error"), std::string::npos) << "the decoders had nothing to say";
}

} // namespace
