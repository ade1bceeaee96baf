#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "tools/soundgen/Loudness.h"

namespace {

using soundgen::Sound;

Sound Tone(double frequency, double amplitude, double seconds)
{
    Sound sound;
    sound.left = soundgen::Sine(seconds, sound.rate, [=](double) { return frequency; });
    soundgen::Gain(sound.left, amplitude);
    return sound;
}

TEST(LoudnessMeter, ReadsAReferenceToneAsTheStandardDoes)
{
    // A full-scale 997 Hz tone on both speakers is 0 LUFS; half of it 6 LU less, mono or stereo alike.
    struct Case
    {
        double amplitude;
        bool stereo;
        double lufs;
    };
    const Case cases[] = {{1.0, false, 0.0}, {0.5, false, -6.02}, {0.5, true, -6.02}, {0.1, false, -20.0}};
    for (const Case& c : cases) {
        Sound sound = Tone(997.0, c.amplitude, 2.0);
        if (c.stereo)
            sound.right = sound.left;
        EXPECT_NEAR(soundgen::IntegratedLoudness(sound), c.lufs, 0.1) << c.amplitude;
    }
}

TEST(LoudnessMeter, WeighsHighsAboveLowsAndIgnoresSilenceAndShortness)
{
    // Against 1 kHz, the K-weighting lifts 4 kHz by 3.3 dB and drops 40 Hz by 6.3 dB (the response of
    // the standard's own filter at 48 kHz).
    const double mid = soundgen::IntegratedLoudness(Tone(1000.0, 0.3, 2.0));
    EXPECT_NEAR(soundgen::IntegratedLoudness(Tone(4000.0, 0.3, 2.0)) - mid, 3.27, 0.2);
    EXPECT_NEAR(soundgen::IntegratedLoudness(Tone(40.0, 0.3, 2.0)) - mid, -6.26, 0.3);
    // Silence after a sound is gated away (only the blocks across its end count a little of it; an
    // unweighted mean would fall by 6 dB), and a hit shorter than a block is measured as it sounds.
    Sound padded = Tone(1000.0, 0.3, 1.0);
    padded.left.resize(padded.left.size() * 4, 0.0f);
    EXPECT_NEAR(soundgen::IntegratedLoudness(padded), mid, 1.0);
    EXPECT_NEAR(soundgen::IntegratedLoudness(Tone(1000.0, 0.3, 0.15)), mid, 0.3);
}

TEST(EndStepMeter, FindsANoteCutShortAndPassesItsRelease)
{
    // A ringing note stopped at 0.5 s, mid-swing, while a quiet one goes on: a click the size of what
    // was cut.
    Sound cut = Tone(441.7, 0.3, 0.5);
    Sound bed = Tone(220.0, 0.05, 1.0);
    soundgen::AddAt(bed.left, cut.left, bed.rate, 0.0);
    const soundgen::EndStep step = soundgen::LargestEndStep(bed, false);
    EXPECT_GT(step.level, -20.0);
    EXPECT_NEAR(step.seconds, 0.5, 0.01);

    // The same note released over 30 ms leaves nothing to hear.
    Sound released = Tone(440.0, 0.3, 0.5);
    soundgen::Release(released.left, released.rate, 0.03);
    Sound calm = Tone(220.0, 0.05, 1.0);
    soundgen::Release(calm.left, calm.rate, 0.03);
    soundgen::AddAt(calm.left, released.left, calm.rate, 0.0);
    EXPECT_LT(soundgen::LargestEndStep(calm, false).level, -60.0);

    // A note that starts is no end: a sharp onset after silence is not counted.
    Sound onset = soundgen::Mono(44100, soundgen::Silence(0.3, 44100));
    soundgen::AddAt(onset.left, Tone(440.0, 0.3, 0.5).left, onset.rate, 0.3);
    soundgen::Release(onset.left, onset.rate, 0.03);
    EXPECT_LT(soundgen::LargestEndStep(onset, false).level, -60.0);
}

TEST(EndStepMeter, TellsHowQuietTheEndIs)
{
    Sound ringing = Tone(440.0, 0.5, 0.5);
    EXPECT_NEAR(soundgen::TailLevel(ringing), -3.0, 0.2);
    Sound decayed = Tone(440.0, 0.5, 1.0);
    soundgen::Percussive(decayed.left, decayed.rate, 0.001, 0.05);
    EXPECT_LT(soundgen::TailLevel(decayed), -80.0);
}

} // namespace
