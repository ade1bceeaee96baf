/*
 * Builds the game's samples from code: a table maps a file name to a recipe, and MakeSample turns
 * one row into a finished sound. A recipe layers noise, tones and struck voices at set times, with
 * the longer scenes coming from RecipeScenes. MakeSample then centres a loop, or gives a one-shot
 * its room and fade, and last brings the result to the loudness listed for that name. Because that
 * last step rescales the whole sound, the gains inside a recipe set the balance between its layers
 * and not the final level. A name therefore needs a row both here and in the loudness table.
 */
#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"
#include "tools/soundgen/RecipeScenes.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {
constexpr double kPi = std::numbers::pi;

// Adds the notes one after another, `step` seconds apart.
Signal Arpeggio(const std::vector<int>& notes, double step, double ring,
                const std::function<Signal(double, double)>& voice)
{
    // Starts empty and grows as notes are laid in, so an empty note list gives an empty signal.
    // Ring is the length handed to the voice and may exceed the step, in which case neighbouring
    // notes overlap.
    Signal out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddAt(out, voice(NoteFrequency(notes[i]), ring), kRate, double(i) * step, 1.0);
    return out;
}

// Fixes the rate and the last argument of Bell, so that it fits the two-argument voice Arpeggio
// calls.
Signal BellVoice(double f, double seconds)
{
    return Bell(f, seconds, kRate, 0.5);
}

// A harp string: its harmonics, the higher ones dying sooner, plucked by a soft finger.
Signal HarpString(double f, double seconds)
{
    // The fifth harmonic bounds how high this can be played: for G6, about 1568 Hz, it lies near
    // 7840 Hz, well under half the sample rate.
    return Modal(seconds, kRate,
                 {{f, 1.0, 0.7}, {2 * f, 0.5, 0.45}, {3 * f, 0.3, 0.3}, {4 * f, 0.15, 0.2}, {5 * f, 0.08, 0.12}},
                 0.002);
}

// A slide whistle gliding along a curve of normalised time, with a little vibrato.
Signal SlideWhistle(double seconds, const Curve& pitch)
{
    // The curve is read from 0 to 1 whatever the length, so the same glide can be stretched by
    // changing the seconds alone. The vibrato sways the pitch by 1.2 percent, seven times a
    // second.
    Signal tone = Sine(seconds, kRate,
                       [=](double t) { return pitch(t / seconds) * (1.0 + 0.012 * std::sin(2.0 * kPi * 7.0 * t)); });
    // A faint octave follows the same glide but without the vibrato. Both tones share one length
    // and rate, which the loop below relies on when it indexes them together.
    Signal second = Sine(seconds, kRate, [=](double t) { return 2.0 * pitch(t / seconds); });
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(tone[i] + 0.12 * second[i]);
    AttackRelease(tone, kRate, 0.03, 0.12);
    return tone;
}

// A row holds the function that makes the sound, whether it loops, and how much room it gets.
// Loops leave the room out, since MakeSample does not apply it to them. The functions run when a
// sample is asked for, not when the map is built. Where noise or chance is used, the recipe seeds
// its own Random with a fixed number, so editing one recipe leaves the draws of the others alone;
// adding or moving a draw inside a recipe changes what comes after it.
const std::map<std::string, Recipe> kRecipes = {
    {"windclick.ogg",
     {[] {
          Random random(1);
          Signal click = WoodKnock(1750.0, 0.12, kRate);
          // The puff of air is shorter than the knock, 0.08 s against 0.12 s, so it colours the
          // click without lengthening it.
          Signal air = Whoosh(0.08, kRate, 1500.0, 4000.0, 2500.0, random);
          AddAt(click, air, kRate, 0.0, 0.3);
          return Out(std::move(click));
      },
      false, 0.1}},
    // The three sweeps of the board are told apart by colour: a low dusty swish over grit, a whistle
    // through a gap, and a broad gust with a chime.
    {"wind2.ogg",
     {[] {
          Random random(2);
          Signal swish = Whoosh(0.3, kRate, 300.0, 1100.0, 600.0, random, 1.2);
          Signal grit = WhiteNoise(0.22, kRate, random);
          // Cubing keeps the sign but pushes small values down and lets peaks stand out, which
          // turns even hiss into grains: 0.2 becomes 0.024, while 0.9 becomes about 2.19.
          for (float& x : grit)
              x = x * x * x * 3.0f;
          BandPass(grit, kRate, 2600.0, 0.8);
          // Half a sine over exactly the length of the noise, so it begins and ends at zero. The
          // 0.22 here must follow the length above; with longer noise the sine would turn negative
          // and swell a second time.
          Shape(grit, kRate, [](double t) { return std::sin(kPi * t / 0.22); });
          AddAt(swish, grit, kRate, 0.04, 0.25);
          AddAt(swish, WoodKnock(520.0, 0.12, kRate), kRate, 0.0, 0.35);
          return Out(std::move(swish));
      },
      false, 0.15}},
    {"wind3.ogg",
     {[] {
          Random random(3);
          Signal w = Whoosh(0.45, kRate, 900.0, 2600.0, 2200.0, random, 9.0);
          // The divisor is twice the length, so the sine covers just its rising quarter: the
          // whistle climbs from 1200 to 2700 Hz and does not fall back.
          Signal whistle = Sine(0.45, kRate, [](double t) { return 1200.0 + 1500.0 * std::sin(kPi * t / 0.9); });
          Shape(whistle, kRate, [](double t) { return std::pow(std::sin(kPi * t / 0.45), 2.0); });
          AddAt(w, whistle, kRate, 0.0, 0.18);
          AddAt(w, WoodKnock(1100.0, 0.1, kRate), kRate, 0.0, 0.25);
          return Out(std::move(w));
      },
      false, 0.15}},
    {"whoosh2.ogg",
     {[] {
          Random random(4);
          Signal w = Whoosh(0.65, kRate, 220.0, 1800.0, 380.0, random, 0.9);
          // The notes start 0.07 s apart, and adding 12 lifts a note by an octave. Laid in at 0.22
          // s, they sound at 0.22, 0.29 and 0.36 s and ring on after the whoosh has ended at 0.65
          // s.
          Signal chime = Arpeggio({G5, D5 + 12, G6}, 0.07, 0.7, BellVoice);
          AddAt(w, chime, kRate, 0.22, 0.22);
          return Out(std::move(w));
      },
      false, 0.2}},
    // The two tile breaks: a small stone that cracks brightly, and a heavy slab that crunches.
    {"rock1.ogg",
     {[] {
          Random random(5);
          Signal crack = RockCrack(0.4, kRate, 7, random, 0.7);
          AddAt(crack, Modal(0.1, kRate, {{3100.0, 1.0, 0.01}, {4700.0, 0.5, 0.006}}, 0.0004), kRate, 0.0, 0.35);
          return Out(std::move(crack));
      },
      false, 0.2}},
    {"rock2.ogg",
     {[] {
          Random random(6);
          Signal crunch = RockCrack(0.55, kRate, 14, random, 1.7);
          Signal grind = WhiteNoise(0.3, kRate, random);
          // The dull grind gives the slab its weight; it dies away quickly, so the cracks remain
          // audible after it.
          LowPass(grind, kRate, 900.0, 1.2);
          Percussive(grind, kRate, 0.004, 0.06);
          AddAt(crunch, grind, kRate, 0.0, 0.9);
          return Out(std::move(crunch));
      },
      false, 0.25}},
    {"collapse3.ogg",
     {[] {
          Random random(7);
          Signal rumble = WhiteNoise(1.1, kRate, random);
          LowPass(rumble, kRate, 220.0, 1.0);
          // White noise spreads its power evenly up to 22050 Hz, so a cut at 220 Hz leaves about a
          // hundredth of the power, or a tenth of the amplitude. The gain wins part of that back
          // before the cracks are added.
          Gain(rumble, 3.0);
          Percussive(rumble, kRate, 0.02, 0.3);
          AddAt(rumble, RockCrack(0.9, kRate, 18, random), kRate, 0.0, 0.9);
          // A second, weaker run of cracks starts 0.18 s late and ends at 0.78 s, inside the first
          // run.
          AddAt(rumble, RockCrack(0.6, kRate, 8, random), kRate, 0.18, 0.5);
          return Out(std::move(rumble));
      },
      false, 0.3}},
    // The other collapse: a deep boom, then a long slide of gravel that thins out.
    {"collapse4.ogg",
     {[] {
          Random random(28);
          // The pitch drops from 88 Hz towards 58 Hz, passing 69 Hz after an eighth of a second.
          Signal boom = Sine(0.8, kRate, [](double t) { return 58.0 + 30.0 * std::exp(-t * 8.0); });
          Percussive(boom, kRate, 0.005, 0.22);
          Signal slide = Silence(1.5, kRate);
          for (int i = 0; i < 160; ++i) {
              // The power above 1 crowds the grains towards the start: a draw of 0.5 lands at
              // about 0.54 s rather than at 0.7 s. The latest start stays below 1.35 s, so a 0.06
              // s grain still ends inside the 1.5 s of silence laid out for it.
              const double at = 0.05 + 1.3 * std::pow(random.Uniform(), 1.4);
              const double f = random.Between(350.0, 1500.0);
              Signal grain = Modal(0.06, kRate, {{f, 1.0, 0.008}, {f * 2.3, 0.4, 0.004}}, 0.002);
              // Late grains are quieter as well as rarer: the factor falls from about 0.92 at 0.05
              // s to 0.12 at 1.35 s.
              AddAt(slide, grain, kRate, at, random.Between(0.1, 0.3) * std::exp(-at * 1.6));
          }
          Signal hiss = WhiteNoise(1.4, kRate, random);
          LowPass(hiss, kRate, 1400.0);
          // The ramp over the first 0.1 s keeps the hiss from starting with a click, and the
          // exponential then thins it out along with the grains.
          Shape(hiss, kRate, [](double t) { return std::min(1.0, t / 0.1) * std::exp(-t * 2.2); });
          AddAt(slide, hiss, kRate, 0.05, 0.15);
          AddAt(slide, boom, kRate, 0.0, 1.2);
          AddAt(slide, RockCrack(0.5, kRate, 6, random, 1.4), kRate, 0.0, 0.7);
          return Out(std::move(slide));
      },
      false, 0.3}},
    {"pling.ogg",
     {[] {
          Signal p = Bell(NoteFrequency(G6), 1.1, kRate, 0.5);
          // B6 + 7 is note 102, a fifth above B6 at about 2960 Hz.
          AddAt(p, Bell(NoteFrequency(B6 + 7), 0.6, kRate, 0.2), kRate, 0.06, 0.35);
          return Out(std::move(p));
      },
      false, 0.2}},
    {"shards2.ogg",
     {[] {
          Random random(9);
          Signal crash = WhiteNoise(0.08, kRate, random);
          HighPass(crash, kRate, 2500.0);
          Percussive(crash, kRate, 0.0005, 0.02);
          for (int i = 0; i < 26; ++i) {
              // Skewed towards the start like a burst: a draw of 0.5 gives about 0.16 s, not the
              // middle of the 0.45 s. With a 0.25 s bell the crash is over before 0.7 s.
              const double at = std::pow(random.Uniform(), 1.5) * 0.45;
              const double f = random.Between(2200.0, 7000.0);
              AddAt(crash, Bell(f, 0.25, kRate, random.Between(0.03, 0.1)), kRate, at,
                    random.Between(0.15, 0.4) * std::exp(-at * 3.0));
          }
          return Out(std::move(crash));
      },
      false, 0.2}},
    {"glue1.ogg",
     {[] {
          Random random(10);
          // Falls from 630 Hz to about 321 Hz in the first 0.1 s and levels off towards 110 Hz,
          // which makes the drop sound wet.
          Signal blop = Sine(0.3, kRate, [](double t) { return 520.0 * std::exp(-t * 9.0) + 110.0; });
          Percussive(blop, kRate, 0.005, 0.08);
          Signal gurgle = WhiteNoise(0.5, kRate, random);
          // The band swings between 250 and 750 Hz eleven times a second; that movement is the
          // gurgle.
          SweptBandPass(
              gurgle, kRate, [](double t) { return 500.0 + 250.0 * std::sin(2.0 * kPi * 11.0 * t); }, 5.0);
          Percussive(gurgle, kRate, 0.02, 0.15);
          AddAt(blop, gurgle, kRate, 0.0, 0.5);
          for (int i = 0; i < 3; ++i) {
              // A bubble rises by 450 Hz in its 0.05 s, and its successor starts 300 Hz higher:
              // 700, 1000 and 1300 Hz.
              Signal bubble = Sine(0.05, kRate, [=](double t) { return 700.0 + 300.0 * i + 9000.0 * t; });
              Shape(bubble, kRate, [](double t) { return std::sin(kPi * t / 0.05); });
              AddAt(blop, bubble, kRate, 0.18 + 0.09 * i, 0.3);
          }
          return Out(std::move(blop));
      },
      false, 0.1}},
    {"gemsflyup.ogg",
     {[] {
          Random random(11);
          Signal rise = Whoosh(0.9, kRate, 500.0, 4500.0, 4000.0, random);
          // The four bells start between 0.15 and 0.48 s, so the last rings on until 1.38 s, well
          // after the whoosh has gone.
          AddAt(rise, Arpeggio({C6, E6, G6, C7}, 0.11, 0.9, BellVoice), kRate, 0.15, 0.35);
          return Out(std::move(rise));
      },
      false, 0.25}},
    // The sparkles of flying gems, one of three at random: bells on a pentatonic scale, a shimmer of
    // small high tones, and a soft chime that trembles.
    {"gemparticles21.ogg",
     {[] {
          Random random(12);
          Signal bells = Silence(2.6, kRate);
          const int scale[] = {C6, D5 + 12, E6, G6, A5 + 12, C7};
          // Spread over the whole take, the part that is faded into the start included, so the bells
          // ring as densely across the join as anywhere.
          for (int i = 0; i < 36; ++i) {
              // The latest start, just under 2.25 s, leaves a 0.35 s bell room to finish inside
              // the 2.6 s take. A longer bell or a wider spread would need a longer take.
              const double at = random.Uniform() * 2.25;
              // None is struck just before the join, where it would make the level leap as the loop
              // starts again.
              if (at > 2.2 && at < 2.3)
                  continue;
              // The factor must equal the number of notes in the scale, since the cast rounds down
              // to an index from 0 to 5.
              const int note = scale[std::size_t(random.Uniform() * 6.0)];
              AddAt(bells, Bell(NoteFrequency(note), 0.35, kRate, random.Between(0.06, 0.12)), kRate, at,
                    random.Between(0.25, 0.6));
          }
          Sound s = Mono(kRate, std::move(bells));
          // The last 0.3 s are blended into the start, so the 2.6 s take becomes a loop of 2.3 s.
          MakeLoop(s, 0.3);
          return s;
      },
      true}},
    {"gemparticles22.ogg", {Shimmer, true}},
    {"gemparticles23.ogg",
     {[] {
          Random random(14);
          const double length = 2.6;
          Signal chime = Silence(length, kRate);
          for (int note : {E5 + 12, G6, B6, E6 + 12}) {
              Signal tone = Sine(length, kRate, [f = NoteFrequency(note)](double) { return f; });
              AddAt(chime, tone, kRate, 0.0, 0.12);
          }
          // Trembles between 0.1 and full level. Seven beats a second come to 16.1 in the 2.3 s
          // loop, so the tremble does not meet itself at the join and relies on the crossfade
          // below.
          Shape(chime, kRate, [](double t) { return 0.55 + 0.45 * std::sin(2.0 * kPi * 7.0 * t); });
          // Added after the shaping, so the glitter does not tremble with the chime.
          AddAt(chime, Glitter(length, 2400.0, 8.0, random), kRate, 0.0, 0.6);
          Sound s = Mono(kRate, std::move(chime));
          MakeLoop(s, 0.3);
          return s;
      },
      true}},
    {"slider1.ogg",
     {[] {
          Random random(15);
          Signal slide = WhiteNoise(0.1, kRate, random);
          // The band climbs from 1200 to 2400 Hz over the 0.1 s of the slide.
          SweptBandPass(
              slide, kRate, [](double t) { return 1200.0 + 12000.0 * t; }, 4.0);
          AttackRelease(slide, kRate, 0.01, 0.03);
          // The knock falls in the last hundredth of a second, while the slide is being released,
          // so the slide seems to end by hitting its stop.
          AddAt(slide, WoodKnock(2200.0, 0.2, kRate), kRate, 0.09, 0.6);
          return Out(std::move(slide));
      },
      false, 0.1}},
    {"highlightbutton2.ogg",
     {[] {
          return Out(Arpeggio({E6, B6}, 0.12, 1.3, BellVoice));
      },
      false, 0.2}},
    {"appear2.ogg",
     {[] {
          Random random(16);
          Signal swell = Whoosh(0.7, kRate, 900.0, 5000.0, 3000.0, random);
          Signal chord = Silence(1.3, kRate);
          for (int note : {C6, G6, E6 + 12})
              AddAt(chord, Bell(NoteFrequency(note), 1.8, kRate, 0.45), kRate, 0.0, 0.4);
          // The chord enters at 0.3 s, while the 0.7 s swell is still sounding, so the swell leads
          // into it without a gap.
          AddAt(swell, chord, kRate, 0.3, 1.0);
          return Out(std::move(swell));
      },
      false, 0.25}},
    {"owl.ogg", {Owl, false, 0.15}},
    {"traptriggeredfinal.ogg",
     {[] {
          Random random(17);
          Signal trap = WoodKnock(600.0, 0.2, kRate);
          AddAt(trap, WoodKnock(420.0, 0.2, kRate), kRate, 0.07, 0.9);
          Signal grind = WhiteNoise(0.9, kRate, random);
          LowPass(grind, kRate, 600.0, 2.0);
          // A flutter between 0.2 and 1.0, seventeen times a second, under one long swell that
          // starts and ends at zero.
          Shape(grind, kRate,
                [](double t) { return (0.6 + 0.4 * std::sin(2.0 * kPi * 17.0 * t)) * std::sin(kPi * t / 0.9); });
          AddAt(trap, grind, kRate, 0.12, 0.9);
          // Sinks from 98 to 71 Hz. It enters at 0.5 s, after the two knocks and under the second
          // half of the grind.
          Signal doom = Sine(0.9, kRate, [](double t) { return 98.0 - 30.0 * t; });
          Percussive(doom, kRate, 0.01, 0.35);
          AddAt(trap, doom, kRate, 0.5, 0.9);
          return Out(std::move(trap));
      },
      false, 0.3}},
    {"ticktock.ogg", {TickTock, true}},
    // The stings of the game each have an instrument of their own: the thumb piano for a level won, the
    // harp for the next stage, a muted horn for a lost level and horns and drums for a solved temple.
    {"levelover.ogg",
     {[] {
          Random random(24);
          Signal run;
          const int notes[] = {C5, E5, G5, C6};
          // The run starts its notes at 0, 0.1, 0.2 and 0.3 s. The chord, bell and knock all land
          // together at 0.45 s, slightly later than the beat would have it, which sets them apart
          // as the goal of the run.
          for (int i = 0; i < 4; ++i)
              AddAt(run, Kalimba(NoteFrequency(notes[i]), 0.9, kRate, random), kRate, 0.1 * i, 0.8);
          for (int note : {C5, G5, E5 + 12})
              AddAt(run, Kalimba(NoteFrequency(note), 1.6, kRate, random), kRate, 0.45, 0.55);
          AddAt(run, Bell(NoteFrequency(C7), 1.4, kRate, 0.4), kRate, 0.45, 0.25);
          AddAt(run, WoodKnock(1500.0, 0.12, kRate), kRate, 0.45, 0.3);
          return Out(std::move(run));
      },
      false, 0.3}},
    {"gameover.ogg",
     {[] {
          Signal sad;
          // Notes 55, 54 and 53, followed below by 52: four half steps down the scale.
          const int notes[] = {G4 - 12, 66 - 12, 65 - 12};
          // Horns of 0.42 s placed 0.32 s apart overlap by a tenth, so the line is joined. The
          // last note at 0.96 s is the next beat of the same spacing.
          for (int i = 0; i < 3; ++i)
              AddAt(sad, Horn(NoteFrequency(notes[i]), 0.42, kRate, 0.35), kRate, 0.32 * i, 0.8);
          Signal last = Horn(NoteFrequency(64 - 12), 1.5, kRate, 0.5);
          // A wobble of the level between 0.55 and 1.0, five times a second.
          Shape(last, kRate, [](double t) { return 1.0 - 0.45 * (0.5 + 0.5 * std::sin(2.0 * kPi * 5.0 * t)); });
          AddAt(sad, last, kRate, 0.96, 0.9);
          return Out(std::move(sad));
      },
      false, 0.3}},
    {"stageup.ogg",
     {[] {
          Signal up;
          const int run[] = {C5, D5, E5, G5, A5, C6, D5 + 12, E6, G6};
          // The count must match the run. The ninth string is plucked at 0.28 s, just ahead of the
          // bells at 0.32 s.
          for (int i = 0; i < 9; ++i)
              AddAt(up, HarpString(NoteFrequency(run[i]), 1.0), kRate, 0.035 * i, 0.5);
          for (int note : {C6, E6, G6})
              AddAt(up, Bell(NoteFrequency(note), 1.2, kRate, 0.4), kRate, 0.32, 0.35);
          return Out(std::move(up));
      },
      false, 0.3}},
    {"tutorial-error.ogg",
     {[] {
          // Two knocks a major third apart, the lower one second, read as a refusal.
          Signal bonk = WoodKnock(330.0, 0.2, kRate);
          AddAt(bonk, WoodKnock(262.0, 0.25, kRate), kRate, 0.14, 1.0);
          return Out(std::move(bonk));
      },
      false, 0.1}},
    {"professor-appear.ogg",
     {[] {
          // Glides up from 420 to about 900 Hz, which is where the whistle for the professor's
          // exit begins its way down.
          Signal s = SlideWhistle(0.55, [](double x) { return 420.0 * std::pow(2.0, 1.1 * x); });
          AddAt(s, WoodKnock(900.0, 0.1, kRate), kRate, 0.5, 0.6);
          return Out(std::move(s));
      },
      false, 0.15}},
    {"professor-disappear.ogg",
     {[] { return Out(SlideWhistle(0.55, [](double x) { return 900.0 * std::pow(2.0, -1.2 * x); })); }, false, 0.15}},
    {"countscore final.ogg", {[] { return Count(1.2, 22.0, 18, false); }, false, 0.15}},
    {"countscore final turbo.ogg", {[] { return Count(0.6, 40.0, 19, true); }, false, 0.15}},
    {"countstage final.ogg",
     {[] {
          Signal hit = WoodKnock(1900.0, 0.1, kRate);
          AddAt(hit, Bell(NoteFrequency(A5), 0.5, kRate, 0.2), kRate, 0.01, 0.7);
          AddAt(hit, Bell(NoteFrequency(E6), 0.5, kRate, 0.2), kRate, 0.01, 0.5);
          return Out(std::move(hit));
      },
      false, 0.2}},
    {"progressmeter.ogg",
     {[] {
          // Triples in pitch over the second, from 300 to 900 Hz, by equal ratios: halfway it is
          // at about 520 Hz.
          Signal rise = Sine(1.0, kRate, [](double t) { return 300.0 * std::pow(3.0, t); });
          // The flutter sits on a swell that reaches its top at 0.9 s; the min holds it there, so
          // the last tenth is left to the release below. The bell then strikes at 0.95 s, inside
          // that release.
          Shape(rise, kRate, [](double t) {
              return (0.65 + 0.35 * std::sin(2.0 * kPi * 14.0 * t)) * std::sin(kPi * std::min(t, 0.9) / 1.8);
          });
          AttackRelease(rise, kRate, 0.02, 0.1);
          AddAt(rise, Bell(NoteFrequency(E6), 0.8, kRate, 0.2), kRate, 0.95, 0.5);
          return Out(std::move(rise));
      },
      false, 0.15}},
    {"temple glowing3.ogg", {TempleGlow, true}},
    {"goldendoors.ogg",
     {[] {
          Random random(20);
          Signal grind = WhiteNoise(3.2, kRate, random);
          LowPass(grind, kRate, 350.0, 1.5);
          Gain(grind, 2.5);
          // The swell peaks at 1.4 s and is back at zero by 2.8 s. The min holds it there; without
          // it the sine would go negative and the grinding would return for the last 0.4 s.
          Shape(grind, kRate, [](double t) {
              return (0.7 + 0.3 * std::sin(2.0 * kPi * 3.0 * t)) * std::sin(kPi * std::min(t / 2.8, 1.0));
          });
          // The factors 2.76 and 5.4 are not whole numbers, so the partials clang like a metal bar
          // instead of blending into one note like a string.
          Signal metal =
              Modal(3.0, kRate,
                    {{146.8, 0.8, 1.5}, {146.8 * 2.76, 0.4, 0.9}, {146.8 * 5.4, 0.25, 0.5}, {220.0, 0.4, 1.2}}, 0.004);
          AddAt(grind, metal, kRate, 0.0, 0.5);
          Signal chord = Silence(2.0, kRate);
          // Notes 62, 66, 69 and 74, a D major chord over the metal's 146.8 Hz, which is also a D.
          for (int note : {C5 - 12 + 2, 66, A4, D5})
              AddAt(chord, Strings(NoteFrequency(note), 2.0, kRate), kRate, 0.0, 0.3);
          // The slow attack lets the chord rise as the grinding fades: it enters at the grind's
          // peak, 1.4 s, and is at full level by 2.4 s.
          AttackRelease(chord, kRate, 1.0, 0.8);
          AddAt(grind, chord, kRate, 1.4, 0.7);
          return Out(std::move(grind));
      },
      false, 0.35}},
    {"templesolved.ogg",
     {[] {
          Random random(21);
          Signal fanfare;
          const int call[] = {G4, C5, E5};
          // Two short calls and a long one, 0.14 s apart. The chord and bells come in at 0.42 s,
          // the next beat, while the long horn is still sounding.
          for (int i = 0; i < 3; ++i) {
              AddAt(fanfare, Horn(NoteFrequency(call[i]), i == 2 ? 0.5 : 0.16, kRate, 0.8), kRate, 0.14 * i, 0.5);
              AddAt(fanfare, Tom(i == 2 ? 98.0 : 131.0, 0.5, kRate, random), kRate, 0.14 * i, 0.6);
          }
          Signal chord = Silence(2.0, kRate);
          for (int note : {C4, G4, C5, E5, G5})
              AddAt(chord, Strings(NoteFrequency(note), 2.0, kRate), kRate, 0.0, 0.25);
          AttackRelease(chord, kRate, 0.05, 1.2);
          AddAt(fanfare, chord, kRate, 0.42, 1.0);
          AddAt(fanfare, Glitter(1.6, 4000.0, 14.0, random), kRate, 0.45, 0.5);
          for (int note : {C6, E6, G6, C7})
              AddAt(fanfare, Bell(NoteFrequency(note), 1.4, kRate, 0.5), kRate, 0.42, 0.25);
          return Out(std::move(fanfare));
      },
      false, 0.35}},
    {"laugh.ogg", {Laugh, false, 0.3}},
    {"snore.ogg", {Snore, false, 0.15}},
    {"noseclick.ogg",
     {[] {
          Signal knock = Modal(0.3, kRate, {{410.0, 1.0, 0.05}, {960.0, 0.6, 0.03}, {1720.0, 0.3, 0.015}}, 0.0008);
          // The pitch wobbles between 558 and 682 Hz, eighteen times a second, for the springy
          // sound after the knock.
          Signal boing =
              Sine(0.25, kRate, [](double t) { return 620.0 * (1.0 + 0.1 * std::sin(2.0 * kPi * 18.0 * t)); });
          Percussive(boing, kRate, 0.005, 0.07);
          AddAt(knock, boing, kRate, 0.02, 0.3);
          return Out(std::move(knock));
      },
      false, 0.2}},
    {"plane.ogg", {Plane, true}},
    {"jungle3.ogg", {[] { return Jungle(22, 16.0, 0.9, 0.25); }, true}},
    {"jungle5.ogg", {[] { return Jungle(23, 18.0, 1.2, 0.15); }, true}},
    {"ape.ogg", {Ape, false, 0.1}},
};

} // namespace

// Hands out the table itself, not a copy. It is filled during static initialisation, so it should
// not be asked for from the initialiser of a global in another source file.
const std::map<std::string, Recipe>& Recipes()
{
    return kRecipes;
}

// Finds the recipe, runs it, finishes it as a loop or a one-shot, and sets its level. An unknown
// name throws before any sound is made; a name without a loudness row throws after the sound is
// made and finished.
Sound MakeSample(const std::string& name)
{
    const auto found = kRecipes.find(name);
    if (found == kRecipes.end())
        throw std::runtime_error("no recipe for the sample \"" + name + "\"");
    Sound sound = found->second.make();
    // A loop is centred on zero: an offset would click wherever it starts and stops, and taking it away
    // keeps the join intact. A fade at the end lets one-shots die away instead of stopping.
    if (found->second.looping) {
        // Both channels are centred on their own mean. An empty channel takes a mean of zero,
        // which avoids dividing by its size.
        for (Signal* channel : {&sound.left, &sound.right}) {
            double sum = 0.0;
            for (float x : *channel)
                sum += x;
            const float mean = channel->empty() ? 0.0f : float(sum / double(channel->size()));
            for (float& x : *channel)
                x -= mean;
        }
    } else {
        // Short sounds come often, so their room dies sooner and they free their channel sooner.
        if (found->second.room > 0.0)
            Room(sound, found->second.room, std::clamp(double(sound.Frames()) / sound.rate, 0.3, 0.7));
        // The length is read again here, after the room has been applied. The fade takes a fifth
        // of it, up to 0.12 s: a 0.3 s sound fades over 0.06 s, and from 0.6 s on the limit holds.
        const double fade = std::min(0.12, 0.2 * double(sound.Frames()) / sound.rate);
        Release(sound.left, sound.rate, fade);
        if (sound.Stereo())
            Release(sound.right, sound.rate, fade);
    }
    const LoudnessRow* row = LoudnessOf(name);
    if (row == nullptr)
        throw std::runtime_error("no loudness for the sample \"" + name + "\"");
    // Comes last because centring, room and fade all change how loud the sound measures.
    Normalise(sound, row->target);
    return sound;
}

} // namespace soundgen
