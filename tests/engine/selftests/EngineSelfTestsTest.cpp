/*
 * Runs the whole chain of engine self-tests and compares the lines it reports with a stored
 * transcript. The fixture fixes the frame clock and points the temporary data and configuration
 * paths into a folder of its own. Files written by the blend step enter the transcript as size and
 * checksum, so their content is compared too. A second test takes the pixel routines away and
 * checks where the run stops.
 */
#include "engine/selftests/EngineSelfTests.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/State.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "tests/engine/selftests/SelfTestFixture.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {

// CRC-32 and size of a file, so that a transcript can name what a step wrote without its path.
std::string DescribeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "missing";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    char text[64];
    std::snprintf(text, sizeof text, "%zu bytes, crc32 %08lx", bytes.size(), static_cast<unsigned long>(crc));
    return text;
}

// The order of the members matters: m_temp comes first because the two path overrides are built
// from its path, and being destroyed in reverse order they end before the folder object does.
class EngineSelfTests : public ::testing::Test
{
protected:
    void SetUp() override { GFX::SetFrameClockFromTicks(77000); }

    void TearDown() override
    {
        GFX::ClearRasterOps();
        GFX::CollectDeferredStates();
    }

    testsupport::TempFolder m_temp{"selftests"};
    const testsupport::ScopedTempDataPath m_tempData{m_temp.Path() + "tempdata/"};
    testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_temp.Path() + "config"};
    TMSVCGlobalBlowFish m_cipher;
};

TEST_F(EngineSelfTests, EveryStepPassesInOrderAndWritesWhatIsStored)
{
    GFX::VectorCFuncsFactory pixelRoutines;
    pixelRoutines.InstallReferenceSets();
    std::string transcript;
    // Exceptions are caught here so that the failure message can include the transcript up to the
    // step that threw.
    try {
        GFX::RunEngineSelfTests([&](const std::string& line) { transcript += line + "\n"; });
    } catch (const TGeneralException& error) {
        FAIL() << error.GetMessage() << "\n" << transcript;
    } catch (const std::exception& error) {
        FAIL() << error.what() << "\n" << transcript;
    }
    const std::string tempData = GFX::GetCurrentTempDataPath();
    for (const char* name : {"testwhiteonblack.bmp", "test200on100.bmp"})
        transcript += std::string(name) + ": " + DescribeFile(tempData + name) + "\n";
    selftests::ExpectMatchesFixture("engine-expectedoutput.txt", transcript);
}

TEST_F(EngineSelfTests, AFailingStepEndsTheRunThere)
{
    // No pixel routines: the blend step cannot run, and the archive and motor steps never start.
    GFX::ClearRasterOps();
    std::string transcript;
    EXPECT_ANY_THROW(GFX::RunEngineSelfTests([&](const std::string& line) { transcript += line + "\n"; }));
    // A step's bare name is reported before it runs and "passed" after it, so a transcript that
    // ends in the bare name shows that this step threw.
    const std::string tail = "compositeblitters passed\nblendroutines\n";
    // Must come first: with a shorter transcript the unsigned subtraction below would wrap round
    // and substr would throw.
    ASSERT_GE(transcript.size(), tail.size());
    EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail) << transcript;
}

} // namespace
