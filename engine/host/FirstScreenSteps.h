#pragma once

class TMainLogFile;
class TMyAbstractSettings;
class TSoundPlayer;

namespace GFX {

class VectorCFuncsFactory;

// The services the first screen's steps use; any of them may be missing.
struct TFirstScreenServices
{
    TMainLogFile* mainLog = nullptr;
    VectorCFuncsFactory* pixelRoutines = nullptr;
    TMyAbstractSettings* settings = nullptr;
    TSoundPlayer* sound = nullptr;
};

// The start's last steps, held back until the player sees the first screen so that they do not delay
// it: the start timeline goes into the main log, the pixel routines of a first start are measured and
// the sound device opens. They run once, at the first presented frame that has a main log.
class TFirstScreenSteps
{
public:
    // A first start leaves the measuring of its pixel routines for later (VectorCFuncsFactory.h).
    void SetPixelRoutinesToMeasure(bool toMeasure) { m_pixelRoutinesToMeasure = toMeasure; }
    void NoticePresentedFrame(const TFirstScreenServices& services);

private:
    bool m_firstScreenDrawn = false;
    bool m_pixelRoutinesToMeasure = false;
};

} // namespace GFX
