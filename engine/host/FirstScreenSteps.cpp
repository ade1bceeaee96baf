#include "engine/host/FirstScreenSteps.h"

#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/render/VectorCFuncsFactory.h"

namespace GFX {

void TFirstScreenSteps::NoticePresentedFrame(const TFirstScreenServices& services)
{
    if (!m_firstScreenDrawn && services.mainLog) {
        m_firstScreenDrawn = true;
        StartupTimeline::Mark("first screen");
        StartupTimeline::WriteToMainLog();
        // The moment a player sees the game: tools/measure-idle.sh times the start by this line.
        services.mainLog->WriteLine("First screen drawn");
        // A first start drew it with the reference routines; the measured ones take over
        // from the next frame on.
        if (std::exchange(m_pixelRoutinesToMeasure, false) && services.pixelRoutines) {
            services.pixelRoutines->Calibrate(*services.settings);
            StartupTimeline::Mark("pixel routines measured");
        }
        if (services.sound) {
            services.sound->OpenDevice();
            StartupTimeline::Mark("sound device");
        }
    }
}

} // namespace GFX
