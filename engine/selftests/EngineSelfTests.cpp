/*
 * Runs the engine's self-tests from one table of names and functions, in the table's order.
 * Nothing here catches, so an exception from a step passes straight to the caller. Each step is
 * announced before it runs and confirmed after it, so when a run breaks off, the last line
 * reported names the step that failed.
 */
#include "engine/selftests/EngineSelfTests.h"

#include <memory>

#include "engine/datafiles/Compressor.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/DirtyTileMap.h"
#include "engine/resources/ResArchiver.h"
#include "engine/selftests/BlendSelfTest.h"
#include "engine/selftests/MotorSelfTest.h"
#include "engine/selftests/StateManagerSelfTest.h"
#include "engine/selftests/UnitTestCompositeBlitter.h"

namespace GFX {

namespace {

void RunCompressorSelfTest()
{
    if (const TGlobalCompressor* compressor = TGlobalCompressor::GetSingleton()) {
        compressor->RunSelfTest();
        return;
    }
    // Outside a running game there is no program-wide compressor; a private one does the same.
    const TGlobalCompressor compressor;
    compressor.RunSelfTest();
}

// The map is only built and destroyed, so this step can fail only by an exception on the way.
void BuildDirtyTileMap()
{
    // 8 × 6 tiles of 50 × 50 pixels.
    const TDirtyTileMap map(TMyPoint(400, 300), 8, 6);
}

// Turns a false result into an exception, since a step has no return value by which the run could
// notice it.
void RunBlendSelfTest()
{
    if (!TestBlendRoutines())
        throw TGeneralException("The blend self-test could not write its pictures into " +
                                GFX::GetCurrentTempDataPath());
}

// The function is a plain pointer, so a lambda in the table must not capture anything.
struct TSelfTestStep
{
    const char* name;
    void (*run)();
};

} // namespace

void RunEngineSelfTests(const std::function<void(const std::string&)>& observe)
{
    // Default arguments do not carry over to a function pointer, so tests with an optional
    // observer are wrapped in lambdas.
    static const TSelfTestStep steps[] = {
        {"statemanager", [] { RunStateManagerSelfTest(); }},
        {"cipher", [] { TMSVCGlobalBlowFish::RunSelfTest(); }},
        {"compressor", RunCompressorSelfTest},
        {"settings", [] { TMyRegistrySettings::RunSelfTest(); }},
        {"dirtytilemap", BuildDirtyTileMap},
        {"compositeblitters", [] { TestCompositeBlitters(); }},
        {"blendroutines", RunBlendSelfTest},
        {"resarchiver", [] { TResArchiver::RunSelfTest(GFX::GetCurrentTempDataPath()); }},
        {"motors", [] { RunMotorSelfTest(); }},
    };
    // Log and observer are served independently: without a log the observer still gets its line,
    // and the other way round.
    const auto report = [&](const std::string& line) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("Engine self-test: " + line);
        if (observe)
            observe(line);
    };
    for (const TSelfTestStep& step : steps) {
        report(step.name);
        step.run();
        report(std::string(step.name) + " passed");
    }
}

} // namespace GFX
