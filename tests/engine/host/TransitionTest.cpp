/*
 * Checks screen fades frame by frame, pixel by pixel, against a scripted clock. A memory surface
 * copies its draw buffer at each present that shows something, and a fake tick source decides
 * which moment each frame falls on, so frame counts, times and colours can be worked out by hand.
 * Run blends the draw buffer toward the back buffer; PlayTransition starts with the old picture in
 * the back buffer, has the tree draw the new one, plays the fade and finally draws the tree
 * itself. One test uses SDL's real clock for the pace, and the last checks the bytes that reach an
 * SDL screen.
 */
#include "engine/host/PlayTransition.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/host/FramePacer.h"
#include "engine/host/SimpleFadeTransition.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/DirtyTileMap.h"
#include "engine/render/SDLBlitSurface.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::TSolidBlitter;

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;
// Both the frame clock and the fake ticks begin here, so an unscripted source with step 20 first
// returns 5020.
constexpr int32_t kStartTicks = 5000;

// A memory surface that keeps a copy of the draw buffer at every present, with the frame clock.
class TRecordingSurface : public TMemoryBlitSurface
{
public:
    struct Shot
    {
        // True for a present of the full surface, false for one of the dirty tiles only. The tests
        // use it to tell the black screen before a fade-in from the frames of a pass.
        bool whole;
        int64_t clock;
        std::vector<uint32_t> pixels;
    };

    TRecordingSurface() : TMemoryBlitSurface(kWidth, kHeight) {}

    void Present(int32_t x, int32_t y) override
    {
        Record(true);
        TMemoryBlitSurface::Present(x, y);
    }
    bool PresentDirty(int32_t x, int32_t y) override
    {
        // Looked at before the base class presents, so the copy is what is about to be shown. A
        // present with nothing dirty leaves no shot, which lets a test take an empty list to mean
        // that nothing was drawn.
        if (GetDirtyTileMap().IsAnyDirty())
            Record(false);
        return TMemoryBlitSurface::PresentDirty(x, y);
    }

    std::vector<uint32_t> DrawPixels() { return Pixels(GetBits()); }
    std::vector<uint32_t> BackPixels() { return Pixels(GetBackBits()); }
    void FillBack(uint32_t value)
    {
        // Treats the buffer as 32-bit pixels in rows without padding, as do the other helpers
        // here: pixel (3, 1) is word 1 * 40 + 3 = 43.
        auto* back = reinterpret_cast<uint32_t*>(GetBackBits());
        std::fill(back, back + kWidth * kHeight, value);
    }
    void SetBackPixel(int32_t x, int32_t y, uint32_t value)
    {
        reinterpret_cast<uint32_t*>(GetBackBits())[y * kWidth + x] = value;
    }

    std::vector<Shot> shots;

private:
    // Returns a copy, so later drawing cannot change a recorded shot.
    std::vector<uint32_t> Pixels(uint8_t* bits) const
    {
        const auto* words = reinterpret_cast<const uint32_t*>(bits);
        return std::vector<uint32_t>(words, words + kWidth * kHeight);
    }
    void Record(bool whole) { shots.push_back({whole, TMyTime::Now().ToMilliseconds(), DrawPixels()}); }
};

// SDL ticks as the test scripts them: the listed values first, then steps of the given size.
class TFakeTicks
{
public:
    // With step 1000 and the script {6000, 6000, 6300} the reads give 6000, 6000, 6300, then 7300:
    // the steps go on from the last scripted value.
    explicit TFakeTicks(int32_t step, std::deque<uint32_t> script = {}) : m_step(step), m_script(std::move(script)) {}

    uint32_t Next()
    {
        ++reads;
        if (!m_script.empty()) {
            m_now = m_script.front();
            m_script.pop_front();
        } else {
            m_now += uint32_t(m_step);
        }
        return m_now;
    }
    // The function returned refers to this object, which must outlive the transition using it. The
    // tests declare the ticks first, so they are destroyed last.
    TTransitionTickSource Source()
    {
        return [this] { return Next(); };
    }

    // Lets a test show that the clock was never asked.
    int reads = 0;

private:
    int32_t m_step;
    std::deque<uint32_t> m_script;
    uint32_t m_now = kStartTicks;
};

// Passes every call on to a reference set and notes the pixel count of each blend.
class TCountingRoutines : public AbstractVectorCFuncsImpl
{
public:
    // The base class is initialised before the member, so `inner` can still be read for its tables
    // here; it is moved away only after that. It must not be null.
    explicit TCountingRoutines(std::unique_ptr<AbstractVectorCFuncsImpl> inner)
        : AbstractVectorCFuncsImpl(inner->GetClampTable(), inner->GetAttenuationTable()), m_inner(std::move(inner))
    {
    }

    void BlendMasked(const uint8_t* s, uint8_t* d, const uint8_t* m) override { Inner().BlendMasked(s, d, m); }
    void BlendMaskedOpacity(const uint8_t* s, uint8_t* d, const uint8_t* m) override
    {
        Inner().BlendMaskedOpacity(s, d, m);
    }
    void BlendMasked565(const uint16_t* s, uint16_t* d, const uint8_t* m) override { Inner().BlendMasked565(s, d, m); }
    // Only the three blends that take a single `a` byte in place of a mask are noted. The count is
    // read from this object, where the caller set it.
    void BlendConstant(const uint8_t* s, uint8_t* d, uint8_t a) override
    {
        runs.push_back(GetPixelCount());
        Inner().BlendConstant(s, d, a);
    }
    void BlendOverGrey(const uint8_t* s, uint8_t* d, uint8_t a, uint8_t g) override
    {
        runs.push_back(GetPixelCount());
        Inner().BlendOverGrey(s, d, a, g);
    }
    void BlendGreyInto(uint8_t g, uint8_t* d, uint8_t a) override
    {
        runs.push_back(GetPixelCount());
        Inner().BlendGreyInto(g, d, a);
    }
    void AddLight(const uint8_t* s, uint8_t* d) override { Inner().AddLight(s, d); }
    void CrossFadeMasked(const uint8_t* a, const uint8_t* b, uint8_t* d, const uint8_t* ma, const uint8_t* mb) override
    {
        Inner().CrossFadeMasked(a, b, d, ma, mb);
    }
    void Lerp(const uint8_t* a, const uint8_t* b, uint8_t* o) override { Inner().Lerp(a, b, o); }
    void Copy(const uint8_t* s, uint8_t* d) override { Inner().Copy(s, d); }
    void AddSaturatedScaled(const uint8_t* s, uint8_t* d, uint8_t k) override { Inner().AddSaturatedScaled(s, d, k); }
    void AddSaturated(const uint8_t* s, uint8_t* d) override { Inner().AddSaturated(s, d); }
    void Multiply(const uint8_t* s, uint8_t* d) override { Inner().Multiply(s, d); }
    const char* GetName() const override { return m_inner->GetName(); }
    void ConvertTo24(const uint8_t* s, uint8_t* d) override { Inner().ConvertTo24(s, d); }
    void ConvertTo565(const uint8_t* s, uint16_t* d) override { Inner().ConvertTo565(s, d); }
    void ConvertTo555(const uint8_t* s, uint16_t* d) override { Inner().ConvertTo555(s, d); }
    void Fill(uint8_t v, uint8_t* d) override { Inner().Fill(v, d); }
    void AdjustHSV(uint8_t* p) override { Inner().AdjustHSV(p); }
    void AddPerChannel(uint8_t* p) override { Inner().AddPerChannel(p); }

    // One entry for each noted call, so its length is the number of runs and the values are their
    // lengths in pixels.
    std::vector<int32_t> runs;

private:
    // Callers set the pixel count on the wrapper, but the reference set does the work. It has to
    // receive the count before each call, or it would use an old one.
    AbstractVectorCFuncsImpl& Inner()
    {
        m_inner->SetPixelCount(GetPixelCount());
        return *m_inner;
    }

    std::unique_ptr<AbstractVectorCFuncsImpl> m_inner;
};

// Channel 0 is the lowest byte, blue: for 0x00406080 it gives 0x80, and channel 2 gives 0x40.
uint32_t Channel(uint32_t pixel, int channel)
{
    return (pixel >> (8 * channel)) & 0xFF;
}

// A picture whose channels differ from pixel to pixel, the extremes included.
uint32_t PatternPixel(int32_t x, int32_t y, uint32_t seed)
{
    // The arithmetic is unsigned, so overflow simply wraps and the same arguments give the same
    // pixel each time.
    const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
    uint32_t pixel = (v ^ (v >> 13)) & 0xFFFFFF;
    // White and black sit at the same places whatever the seed, so the old and the new picture
    // agree there. At (0, 0) both conditions hold and black, set last, stays.
    if ((x + y) % 7 == 0)
        pixel = 0xFFFFFF;
    if ((x + y) % 11 == 0)
        pixel = 0;
    return pixel;
}

class TransitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pixel routines, the reblit strategy and the frame clock are global, so each test
        // sets them anew and does not depend on the one before.
        blittertest::InstallReferencePixelRoutines();
        SetReblitStrategy(nullptr);
        SetFrameClockFromTicks(kStartTicks);
        surface = std::make_unique<TRecordingSurface>();
        // The manager keeps working on this surface by raw pointer, so the surface is made first
        // and must go last.
        root = std::make_unique<TBlitManager>(surface.get());
    }

    void TearDown() override
    {
        // The tests give their blitters to the tree with a bare `new` and never delete them. The
        // tree goes first, then the discarded blitters are deleted while the surface still exists.
        root.reset();
        TBlitter::DeleteObsoleteBlitters();
        // Replaces the counting routines that one test installs, so they do not stay in place for
        // later tests.
        blittertest::InstallReferencePixelRoutines();
    }

    // The old picture in the draw buffer, the new one in the back buffer.
    void PaintOldAndNew()
    {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                surface->SetPixel(x, y, PatternPixel(x, y, 0x1234));
                surface->SetBackPixel(x, y, PatternPixel(x, y, 0xBEEF00));
            }
        }
    }

    std::unique_ptr<TRecordingSurface> surface;
    std::unique_ptr<TBlitManager> root;
};

TEST_F(TransitionTest, ZeroDurationChangesNothing)
{
    // Covers the whole surface, so even a single drawing of the tree would show up as a changed
    // picture below.
    new TSolidBlitter(root.get(), 0, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), 0x00336699);
    for (int32_t mode = 0; mode <= 3; ++mode) {
        // A negative duration must count as none, just like zero: no frame, no tick read and no
        // drawing of the tree.
        for (int32_t duration : {0, -5}) {
            PaintOldAndNew();
            const std::vector<uint32_t> draw = surface->DrawPixels();
            const std::vector<uint32_t> back = surface->BackPixels();
            TFakeTicks ticks(20);
            TSimpleFadeTransition transition(surface.get(), mode, duration);
            transition.SetTickSource(ticks.Source());

            PlayTransition(transition, root.get());

            EXPECT_EQ(surface->DrawPixels(), draw) << mode << " " << duration;
            EXPECT_EQ(surface->BackPixels(), back) << mode << " " << duration;
            EXPECT_TRUE(surface->shots.empty());
            EXPECT_EQ(ticks.reads, 0);
            EXPECT_EQ(transition.GetMode(), mode);
            EXPECT_EQ(transition.GetDurationMilliseconds(), duration);
        }
    }
}

TEST_F(TransitionTest, OutThenInFadesToBlackAndBackInTwoHalves)
{
    constexpr uint32_t kOld = 0x00C8C8C8;
    constexpr uint32_t kNew = 0x00406080;
    // For PlayTransition the old picture belongs in the back buffer; the new one comes from the
    // blitter in the tree.
    surface->FillBack(kOld);
    new TSolidBlitter(root.get(), 0, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), kNew);
    TFakeTicks ticks(20);
    TSimpleFadeTransition transition(surface.get(), TAbstractTransition::kModeOutThenIn, 800);
    transition.SetTickSource(ticks.Source());

    PlayTransition(transition, root.get());

    EXPECT_EQ(transition.GetMode(), TAbstractTransition::kModeOutThenIn);
    EXPECT_EQ(transition.GetDurationMilliseconds(), 800);

    // Fade-out: its pass starts at 5020 and ends 400 ms later; fade-in: black at once, then a pass
    // from 5460 to 5860.
    const auto& shots = surface->shots;
    // 800 ms are split into two halves of 400. At 20 ms a step each gives 20 frames, and the black
    // screen between them makes 41.
    ASSERT_EQ(shots.size(), 41u);
    const auto wholePresent = std::find_if(shots.begin(), shots.end(), [](const auto& s) { return s.whole; });
    ASSERT_EQ(wholePresent - shots.begin(), 20);
    EXPECT_EQ(shots.front().clock, 5040);
    EXPECT_EQ(shots[19].clock, 5420);
    EXPECT_EQ(shots[20].clock, 5440);
    EXPECT_EQ(shots[21].clock, 5480);
    EXPECT_EQ(shots.back().clock, 5860);

    const auto blue = [](const TRecordingSurface::Shot& shot) { return Channel(shot.pixels[kWidth + 3], 0); };
    // Neighbouring frames may be equal, because the blend rounds to whole values; the picture must
    // just never get brighter again.
    for (std::size_t i = 1; i < 20; ++i)
        EXPECT_LE(blue(shots[i]), blue(shots[i - 1])) << i;
    // After 20 of 400 ms the grey 200 has only dropped to about 190. A much darker first frame
    // would mean that the fade had jumped.
    EXPECT_GT(blue(shots.front()), 150u);
    // Full black is reached although the factor stops at 255 of 256: -200 * 255 >> 8 is -199.2
    // rounded down, so 200 - 200 = 0.
    EXPECT_EQ(shots[19].pixels[kWidth + 3] & 0xFFFFFF, 0u);
    EXPECT_EQ(shots[20].pixels[kWidth + 3] & 0xFFFFFF, 0u);
    for (std::size_t i = 22; i < shots.size(); ++i)
        EXPECT_GE(blue(shots[i]), blue(shots[i - 1])) << i;
    EXPECT_EQ(shots.back().pixels[kWidth + 3] & 0xFFFFFF, 0x003F5F7Fu); // 255/256 of the new colour

    // Afterwards the tree is drawn at the frame clock, on top of the faded picture.
    EXPECT_EQ(surface->GetPixel(3, 1) & 0xFFFFFF, kNew);
    // The last frame was at 5860; drawing the tree afterwards takes one more tick of 20.
    EXPECT_EQ(TMyTime::Now().ToMilliseconds(), 5880);
}

// On SDL's own clock a fade draws at the display's pace: a 300 ms fade shows about 18 frames, where a
// loop without rests would present as often as the processor lets it.
TEST_F(TransitionTest, OnTheRealClockAFadeDrawsOneFrameAPeriod)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    surface->FillBack(0x00C8C8C8);
    new TSolidBlitter(root.get(), 0, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), 0x00406080);
    // No tick source is set here, so the transition runs on its own clock.
    TSimpleFadeTransition transition(surface.get(), TAbstractTransition::kModeCrossFade, 300);
    const uint32_t start = SDL_GetTicks();

    PlayTransition(transition, root.get());

    const uint32_t took = SDL_GetTicks() - start;
    EXPECT_GE(took, 300u);
    // The limit comes from the time really taken, so a slow machine that needs longer is also
    // allowed more frames. The 2 leaves room for the frames at either end.
    EXPECT_LE(surface->shots.size(), std::size_t(took / TFramePacer::FramePeriodMs() + 2));
    EXPECT_GE(surface->shots.size(), 3u);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

TEST_F(TransitionTest, OddDurationsComeBackWhole)
{
    TFakeTicks ticks(50);
    // 801 does not halve evenly: 801 / 2 is 400, and doubling that would give 800. The original
    // value must therefore be kept, not worked out again from the halves.
    TSimpleFadeTransition transition(surface.get(), TAbstractTransition::kModeOutThenIn, 801);
    transition.SetTickSource(ticks.Source());
    PlayTransition(transition, root.get());
    const std::size_t firstShots = surface->shots.size();
    // It played: both halves showed pictures, the last the new screen over black.
    ASSERT_GT(firstShots, 2u);
    EXPECT_EQ(transition.GetDurationMilliseconds(), 801);
    EXPECT_EQ(transition.GetMode(), TAbstractTransition::kModeOutThenIn);

    // Played again it runs as it did the first time: nothing of the halving stuck to it.
    surface->shots.clear();
    // The tick source simply runs on from where the first play ended; only the steps between reads
    // matter, so the number of frames must be the same.
    PlayTransition(transition, root.get());
    EXPECT_EQ(surface->shots.size(), firstShots);
    EXPECT_EQ(transition.GetDurationMilliseconds(), 801);
}

TEST_F(TransitionTest, PixelsAtFactorZeroAndOne)
{
    struct Case
    {
        int32_t mode;
        // Per channel, from the old value c and the new value n.
        int32_t (*atZero)(int32_t c, int32_t n);
        int32_t (*atOne)(int32_t c, int32_t n);
    };
    // At factor 1 the blend uses 255 / 256, and the shift rounds down. Falling from 200 to 100
    // gives 200 + (-25500 >> 8) = 100, exactly the target; rising from 100 to 200 gives 100 + 99 =
    // 199, one short of it.
    const Case cases[] = {
        {0, [](int32_t c, int32_t) { return c; }, [](int32_t c, int32_t n) { return c + (((n - c) * 255) >> 8); }},
        {1, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t n) { return (n * 255) >> 8; }},
        {2, [](int32_t c, int32_t) { return c; }, [](int32_t c, int32_t) { return c + ((-c * 255) >> 8); }},
    };
    constexpr int32_t kDuration = 300;
    for (const Case& c : cases) {
        surface->shots.clear();
        PaintOldAndNew();
        const std::vector<uint32_t> oldPicture = surface->DrawPixels();
        const std::vector<uint32_t> newPicture = surface->BackPixels();
        // The pass starts at 6000; the first frame comes at the same tick (factor 0), the second at
        // the end (factor 1).
        TFakeTicks ticks(1000, {6000, 6000, 6000 + kDuration});
        TSimpleFadeTransition transition(surface.get(), c.mode, kDuration);
        transition.SetTickSource(ticks.Source());

        // Run is called directly, so no tree is drawn and the two buffers hold just what was
        // painted.
        transition.Run();

        std::vector<TRecordingSurface::Shot> frames;
        // Drops the whole presents, so that in every mode frames[0] is factor 0 and frames[1] is
        // factor 1.
        for (const auto& shot : surface->shots)
            if (!shot.whole)
                frames.push_back(shot);
        ASSERT_EQ(frames.size(), 2u) << "mode " << c.mode;
        for (std::size_t i = 0; i < oldPicture.size(); ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                const auto old = int32_t(Channel(oldPicture[i], channel));
                const auto target = int32_t(Channel(newPicture[i], channel));
                // Stops at the first wrong channel; 1200 pixels with three channels each would
                // otherwise flood the output.
                ASSERT_EQ(int32_t(Channel(frames[0].pixels[i], channel)), c.atZero(old, target))
                    << "mode " << c.mode << " pixel " << i << " channel " << channel;
                ASSERT_EQ(int32_t(Channel(frames[1].pixels[i], channel)), c.atOne(old, target))
                    << "mode " << c.mode << " pixel " << i << " channel " << channel;
            }
        }
        // Fading in starts from a black screen, presented whole.
        const bool blackFirst = !surface->shots.empty() && surface->shots.front().whole &&
                                surface->shots.front().pixels == std::vector<uint32_t>(oldPicture.size(), 0u);
        EXPECT_EQ(blackFirst, c.mode == 1) << "mode " << c.mode;
    }
}

TEST_F(TransitionTest, NewScreenShowsItsStateAtTheEnd)
{
    constexpr uint32_t kOld = 0x00101010;
    constexpr uint32_t kNew = 0x0080A0C0;
    constexpr int32_t kDuration = 400;
    surface->FillBack(kOld);
    // Fades in over exactly the transition: at its start it is not shown at all.
    auto* item = new TSolidBlitter(root.get(), 0, TMyPoint(10, 10), TMyPoint(8, 8), kNew);
    item->SetAlphaFader(std::make_unique<TLinearTIF>(
        TMyTime::Now(), TMyTime::PlusMilliseconds(TMyTime::Now(), kDuration), RepeatMode::PlayOnce, 0));
    TFakeTicks ticks(25);
    TSimpleFadeTransition transition(surface.get(), TAbstractTransition::kModeCrossFade, kDuration);
    transition.SetTickSource(ticks.Source());

    PlayTransition(transition, root.get());

    // The back buffer holds the new screen as the transition blended toward it.
    EXPECT_EQ(surface->BackPixels()[12 * kWidth + 12] & 0xFFFFFF, kNew);
    ASSERT_FALSE(surface->shots.empty());
    const uint32_t last = surface->shots.back().pixels[12 * kWidth + 12];
    for (int channel = 0; channel < 3; ++channel) {
        const auto c = int32_t(Channel(kOld, channel));
        const auto n = int32_t(Channel(kNew, channel));
        // For blue, 16 toward 192 gives 16 + (176 * 255 >> 8) = 16 + 175 = 191.
        EXPECT_EQ(int32_t(Channel(last, channel)), c + (((n - c) * 255) >> 8)) << channel;
    }
}

TEST_F(TransitionTest, FullWidthRectanglesAreOneRun)
{
    // Static because the routines built from it are given pointers into these tables and stay
    // installed after an iteration, and even after the test body, until TearDown replaces them.
    static const TPixelLookupTables tables;
    struct Case
    {
        TMyRect area;
        TMyRect changed; // what the area covers on the surface
        // The rows of a full-width area follow each other in memory and are blended in one call:
        // 40 * 5 = 200 pixels. A narrower area needs a call for each row. In the last case 35 + 20
        // is cut at 40 and 27 + 20 at 30, leaving 5 by 3.
        std::vector<int32_t> runs;
    };
    const Case cases[] = {
        {TMyRect(0, 0, kWidth, kHeight), TMyRect(0, 0, kWidth, kHeight), {kWidth * kHeight}},
        {TMyRect(0, 10, kWidth, 5), TMyRect(0, 10, kWidth, 5), {kWidth * 5}},
        {TMyRect(5, 4, 20, 3), TMyRect(5, 4, 20, 3), {20, 20, 20}},
        // Reaching past the surface: only the part on it is touched.
        {TMyRect(35, 27, 20, 20), TMyRect(35, 27, 5, 3), {5, 5, 5}},
    };
    for (const Case& c : cases) {
        auto counting = std::make_unique<TCountingRoutines>(
            CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
        // Taken before the ownership moves on to the raster op; the pointer stays good until other
        // routines are installed in its place.
        TCountingRoutines* routines = counting.get();
        SetRasterOp(TRasterOpKind::AdjustHSV, std::move(counting));
        PaintOldAndNew();
        const std::vector<uint32_t> oldPicture = surface->DrawPixels();
        // The pass starts at 7000 and its first frame already falls on the end, 100 ms later. So
        // exactly one frame is blended, and `runs` holds the calls of that frame alone.
        TFakeTicks ticks(1000, {7000, 7100});
        TSimpleFadeTransition transition(surface.get(), TAbstractTransition::kModeCrossFade, 100);
        transition.SetArea(c.area);
        transition.SetTickSource(ticks.Source());

        transition.Run();

        EXPECT_EQ(routines->runs, c.runs);
        const std::vector<uint32_t> result = surface->DrawPixels();
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                // Inside the area the number of runs is the point; out here each pixel must still
                // be the old one.
                if (RectContainsPoint(c.changed, TMyPoint(x, y)))
                    continue;
                const std::size_t i = std::size_t(y * kWidth + x);
                ASSERT_EQ(result[i], oldPicture[i]) << x << ", " << y;
            }
        }
    }
}

TEST_F(TransitionTest, DefaultTransitionIsKeptUntilReplaced)
{
    const auto fade = std::make_shared<TSimpleFadeTransition>(surface.get(), 3, 800);
    SetDefaultTransition(fade);
    EXPECT_EQ(GetDefaultTransition(), fade);
    // The default is global and shares ownership of the fade, which points to this test's surface.
    // Clearing it keeps it from holding on to the fade after the surface is gone.
    SetDefaultTransition(nullptr);
    EXPECT_EQ(GetDefaultTransition(), nullptr);
    // Nothing to play, nothing happens.
    PlayTransition(GetDefaultTransition());
    EXPECT_TRUE(surface->shots.empty());
}

// The real screen: SDL's dummy video driver.
TEST(TransitionScreenTest, CrossFadeReachesTheSdlScreen)
{
    // There is no fixture here, so the test starts SDL, installs the routines and sets the clock
    // itself.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    blittertest::InstallReferencePixelRoutines();
    SetFrameClockFromTicks(kStartTicks);
    {
        TSDLScreenContext context;
        context.desktopWidth = 1280;
        context.desktopHeight = 1024;
        TSDLBlitSurface screen(64, 48, context);
        // The old screen in the back buffer, the new one drawn by the tree.
        std::memset(screen.GetBackBits(), 0, std::size_t(screen.GetPitch()) * 48);
        // Declared after the screen and so destroyed before it, as the tree draws on it.
        TBlitManager tree(&screen);
        new TSolidBlitter(&tree, 0, TMyPoint(0, 0), TMyPoint(64, 48), 0x00FFFFFF);
        TFakeTicks ticks(40);
        TSimpleFadeTransition transition(&screen, TAbstractTransition::kModeCrossFade, 200);
        transition.SetTickSource(ticks.Source());

        PlayTransition(transition, &tree);

        const auto* pixels = static_cast<const uint8_t*>(screen.GetScreen()->pixels);
        // The pitch counts bytes and a pixel takes four, so the index is y * pitch + x * 4; the 1
        // added to it picks the second byte, one of the colour channels.
        const int32_t pitch = screen.GetScreen()->pitch;
        // Black blended toward white at 255: 0 + ((255 - 0) * 255 >> 8) = 254.
        for (const TMyPoint& p : {TMyPoint(0, 0), TMyPoint(63, 47), TMyPoint(30, 20)})
            EXPECT_EQ(pixels[p.y * pitch + p.x * 4 + 1], 254) << p.x << ", " << p.y;
    }
    // Comes after the block has closed, when tree and screen are gone, and before SDL's video is
    // shut down.
    TBlitter::DeleteObsoleteBlitters();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
