/*
 * Arranges gems in rows that narrow upwards and animates them in and out. Layout searches for a
 * spacing whose CountCells result fits the capacity, and PlaceSlots turns the resulting row counts
 * into shuffled positions and depth numbers. The filled count indexes both lists, so the next
 * position and number must be read before it is raised. Methods that touch the gems reach them
 * through GetGems, which leaves out destroyed ones.
 */
#include "game/screens/GemCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Randomizer.h"
#include "engine/host/GameBase.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/particles/MagicTrails.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

constexpr const char* kColourNames[TGemCounter::kColourCount] = {"yellow", "red", "blue", "green", "pink", "tuerkis"};
// Spreads the start times only; each drop then takes kDropMs. Ten gems start 200 ms apart, the
// last at 1800 ms, and it lands at 2600 ms.
constexpr int32_t kFillSpreadMs = 2000;
constexpr int32_t kDropMs = 800;
constexpr int32_t kLongestFlightMs = 1000;
// Under noWaitWhenMany, five gems still make the caller of FlyUp wait; six do not.
constexpr int32_t kManyGems = 5;

// The next number of the engine's shared random table; 0 while there is none.
int32_t NextShared()
{
    GFX::TRandomizer* random = GFX::TRandomizer::GetSingleton();
    return random != nullptr ? random->GetNext() : 0;
}

TSoundPlayer* Sounds()
{
    GFX::TGameBase* host = GetScreenHost();
    return host != nullptr ? host->GetSoundPlayer() : TSoundPlayer::GetSingleton();
}

GFX::TMyPoint CentreOf(const GFX::TMyRect& rect)
{
    return {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
}

} // namespace

TGemCounter::TGemCounter(const GFX::TMyPoint& origin, int32_t width, int32_t height)
    : m_origin(origin), m_width(width), m_height(height)
{
}

// Clear also stops the count-out steps, whose handler captures this counter and must not run once
// it is gone.
TGemCounter::~TGemCounter()
{
    Clear();
}

const char* TGemCounter::GetColourName(int32_t index)
{
    // The remainder of a negative index is negative in C++, so the count is added before the
    // second modulo: -1 becomes 5, "tuerkis".
    const int32_t wrapped = ((index % kColourCount) + kColourCount) % kColourCount;
    return kColourNames[wrapped];
}

int32_t TGemCounter::GetImageWidth(const std::string& name)
{
    GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (manager == nullptr || !manager->HasResource(name))
        return 0;
    const auto* image = dynamic_cast<const GFX::TColorDIBResInterface*>(&manager->GetResource(name, true));
    return image != nullptr ? image->GetWidth() : 0;
}

int32_t TGemCounter::CountCells(double spacing)
{
    m_rowCounts.clear();
    // Written as a negation so that NaN is refused too; a zero spacing would never advance the
    // loops.
    if (!(spacing > 0.0))
        return 0;
    int32_t total = 0;
    for (double y = 0.0; y < double(m_height); y += spacing) {
        m_rowCounts.push_back(0);
        // Each row is y / 2 shorter at both ends. With width 100, height 40 and spacing 20, the
        // bottom row takes x = 0, 20, 40, 60, 80 and the row at y = 20 takes 10, 30, 50, 70: 9
        // slots.
        for (double x = y / 2.0; x < double(m_width) - y / 2.0; x += spacing) {
            ++m_rowCounts.back();
            if (++total > kMostCountedSlots)
                return total;
        }
    }
    return total;
}

void TGemCounter::Layout(int32_t capacity)
{
    m_slots.clear();
    m_depthNumbers.clear();
    m_rowCounts.clear();
    m_filledCount = 0;
    Forget();
    // No gem to place, or no room for a row: the gems go to the middle of the area.
    if (capacity <= 0 || m_width <= 0 || m_height <= 0)
        return;

    // Bisects the spacing, since a wider one gives fewer slots. hi starts at the full width, which
    // gives one slot, and afterwards only takes spacings that gave too few. For 9 gems in 100 by
    // 40, 50.5 gives 2 slots and 25.75 gives 7, so hi moves down twice; 13.375 gives too many and
    // becomes lo.
    double lo = 1.0, hi = double(m_width);
    double d = lo + (hi - lo) / 2.0;
    int32_t counted = CountCells(d);
    while (counted != capacity) {
        // The count moves in jumps, so some capacities are never hit exactly. Counting again at hi
        // replaces the row counts of the last try and leaves at most a shortfall, which can be
        // filled up.
        if (hi - lo < 0.1) {
            counted = CountCells(hi);
            if (counted < capacity)
                AddMissingSlots(capacity - counted);
            break;
        }
        if (counted < capacity)
            hi = d;
        else
            lo = d;
        d = lo + (hi - lo) / 2.0;
        counted = CountCells(d);
    }
    PlaceSlots();
}

void TGemCounter::AddMissingSlots(int32_t missing)
{
    if (m_rowCounts.empty())
        return;
    // One slot per row, bottom first, leaving out the narrow top row; a single row takes them all.
    const std::size_t rows = m_rowCounts.size() > 1 ? m_rowCounts.size() - 1 : 1;
    // Three missing slots over rows of 5, 4 and 2 go to rows 0, 1 and 0, giving 7, 5 and 2.
    for (std::size_t i = 0; missing > 0; i = (i + 1) % rows, --missing)
        ++m_rowCounts[i];
}

void TGemCounter::PlaceSlots()
{
    m_slots.clear();
    m_depthNumbers.clear();
    if (m_rowCounts.empty())
        return;
    std::minstd_rand shuffler(static_cast<std::minstd_rand::result_type>(NextShared()) + 1u);
    const int32_t rowHeight = m_height / int32_t(m_rowCounts.size());
    int32_t depth = m_firstDepthNumber;
    for (std::size_t row = 0; row < m_rowCounts.size(); ++row) {
        const int32_t y = int32_t(row) * rowHeight;
        if (y >= m_height)
            break;
        const int32_t count = m_rowCounts[row];
        const std::size_t first = m_slots.size();
        for (int32_t k = 0; k < count; ++k) {
            // The row's width shrinks by y and its slots share it evenly: at y = 20 in a width of
            // 100, four slots stand 80 / 4 = 20 apart, the first 10 in from the left.
            const double x = double(m_origin.x) + double(y) / 2.0 + double(k) * double(m_width - y) / double(count);
            m_slots.emplace_back(int32_t(x), m_origin.y - y);
            m_depthNumbers.push_back(depth++);
        }
        // Only this row's stretch is shuffled, so a lower row fills up before the next one begins
        // and keeps the lower depth numbers: rows of 5 and 4 use 101 to 105 and 106 to 109.
        std::shuffle(m_slots.begin() + std::ptrdiff_t(first), m_slots.end(), shuffler);
        std::shuffle(m_depthNumbers.begin() + std::ptrdiff_t(first), m_depthNumbers.end(), shuffler);
    }
}

void TGemCounter::Keep(GFX::TBlitter* gem)
{
    // The handler is empty because only the connection's state matters: GetGems asks it before
    // handing out the pointer.
    m_gems.push_back({gem, m_lifeline.Connect(gem, [] {})});
}

void TGemCounter::Forget()
{
    m_gems.clear();
    // A count-out still waiting would otherwise call Clear later and take gems added since.
    m_letGo.Stop();
}

std::vector<GFX::TBlitter*> TGemCounter::GetGems() const
{
    std::vector<GFX::TBlitter*> live;
    for (const TKeptGem& kept : m_gems)
        if (kept.link->IsConnected())
            live.push_back(kept.gem);
    return live;
}

void TGemCounter::Add(GFX::TBlitter* gem)
{
    if (gem != nullptr)
        Keep(gem);
}

GFX::TMyPoint TGemCounter::GetNextPosition() const
{
    if (m_slots.empty())
        return {m_origin.x + m_width / 2, m_origin.y - m_height / 2};
    if (IsFull() || m_filledCount < 0)
        return m_slots.front();
    return m_slots[std::size_t(m_filledCount)];
}

int32_t TGemCounter::GetDepthNumber() const
{
    if (m_depthNumbers.empty())
        return 0;
    const std::size_t count = m_depthNumbers.size();
    // Past the last slot the numbers start over, while GetNextPosition stays at the first slot:
    // with 9 slots and a filled count of 10 this is entry 1.
    return m_depthNumbers[std::size_t(std::max(m_filledCount, 0)) % count];
}

void TGemCounter::Fill(uint32_t n, GFX::TCompositeBlitter& parent)
{
    Forget();
    m_filledCount = 0;
    GFX::TMyTime start = GFX::TMyTime::Now();
    if (n == 0)
        return;
    // Capping n at 2000 keeps the step at 1 ms or more.
    const int32_t step = kFillSpreadMs / int32_t(std::min<uint32_t>(n, uint32_t(kFillSpreadMs)));
    for (uint32_t i = 0; i < n; ++i) {
        const std::string colour = GetColourName(NextShared());
        const GFX::TMyPoint slot = GetNextPosition();
        auto motor = std::make_unique<GFX::TStraightMotor>(
            GFX::TMyPoint(slot.x, -100), slot,
            std::make_unique<GFX::TEaseInOutTIF>(start, GFX::TMyTime::PlusMilliseconds(start, kDropMs),
                                                 GFX::TEaseInOutTIF::kEaseOut, GFX::RepeatMode::PlayOnce, 0));
        auto* gem = new GFX::TDIBBlitter(&parent, m_firstDepthNumber + GetDepthNumber(), std::move(motor),
                                         std::make_unique<GFX::TDummyBlitAnimator>(GetImageName(colour)),
                                         GFX::THotspot::Centre);
        gem->SetTag(colour);
        Keep(gem);
        start = GFX::TMyTime::PlusMilliseconds(start, step);
        ++m_filledCount;
    }
}

GFX::TBlitter* TGemCounter::PickRandom() const
{
    const std::vector<GFX::TBlitter*> gems = GetGems();
    if (gems.empty())
        return nullptr;
    const int32_t number = NextShared();
    return gems[std::size_t(std::abs(number)) % gems.size()];
}

void TGemCounter::Clear()
{
    for (GFX::TBlitter* gem : GetGems())
        gem->MarkObsolete();
    Forget();
}

int32_t TGemCounter::FlyUp(int32_t durationMs, bool noWaitWhenMany, bool wait)
{
    const int32_t flight = std::min(durationMs, kLongestFlightMs);
    GFX::TMyTime start = GFX::TMyTime::Now();
    TSoundPlayer* sounds = Sounds();
    const std::vector<GFX::TBlitter*> gems = GetGems();
    if (!gems.empty() && sounds != nullptr)
        sounds->ScheduleSample("gemsflyup.ogg", start, 100, 100, false);

    // With 2000 ms and four gems, flights of 1000 ms start at 0, 500, 1000 and 1500 ms. The last
    // would end at 2500 ms, so a caller's wait of 2000 ms cuts it short.
    const int32_t gap = gems.empty() ? 0 : durationMs / int32_t(gems.size());
    for (auto gem = gems.rbegin(); gem != gems.rend(); ++gem) {
        GFX::TBlitter* blitter = *gem;
        const GFX::TMyPoint from = blitter->GetMotorPosition();
        auto motor = std::make_unique<GFX::TStraightMotor>(
            from, GFX::TMyPoint(from.x, -40),
            std::make_unique<GFX::TEaseInOutTIF>(start, GFX::TMyTime::PlusMilliseconds(start, flight),
                                                 GFX::TEaseInOutTIF::kEaseIn, GFX::RepeatMode::PlayOnce, 0));
        // The handler captures the gem and not the counter, so a flight still ends properly after
        // Forget has emptied the list.
        motor->ConnectEvent(
            0, nullptr, [blitter](const GFX::TTIFEvent&) { blitter->MarkObsolete(); }, 10);
        blitter->AddMotor(std::move(motor));
        start = GFX::TMyTime::PlusMilliseconds(start, gap);
    }

    if (!gems.empty()) {
        // Each call adds up to three bursts: a single gem gives none, two gems give 3 in all, six
        // or more give 9.
        if (GFX::TBlitter* target = gems.front()->GetParent())
            for (int burst = 0; burst < 3; ++burst)
                SparkleBursts(*target);
        if (sounds != nullptr)
            sounds->ScheduleSample("gemparticles2" + std::to_string(1 + std::rand() % 3) + ".ogg", GFX::TMyTime::Now(),
                                   100, 100, false);
    }

    if (GetScreenHost() != nullptr && wait && (!noWaitWhenMany || gems.size() <= std::size_t(kManyGems))) {
        // The caller holds still for the count-out; then whatever still flies is let go.
        m_letGo.Clear();
        // If Layout or Fill runs during the wait, Forget stops these steps and the gems go by
        // their motors' handlers instead.
        m_letGo.Wait(durationMs);
        m_letGo.Do([this] { Clear(); });
        m_letGo.Start();
        return durationMs;
    }
    // Without the wait the gems are still on their way: each goes when its flight ends (its motor
    // lets it go), instead of vanishing before it has moved.
    Forget();
    return 0;
}

void TGemCounter::SparkleBursts(GFX::TBlitter& target)
{
    GFX::TGameBase* host = GetScreenHost();
    const std::vector<GFX::TBlitter*> gems = GetGems();
    if (host == nullptr || host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow || gems.empty())
        return;
    auto* parent = dynamic_cast<GFX::TCompositeBlitter*>(&target);
    if (parent == nullptr)
        parent = target.GetParent();
    if (parent == nullptr)
        return;
    const int32_t bursts = std::min(int32_t(gems.size() / 2), 3);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (int32_t i = 0; i < bursts; ++i) {
        GFX::TBlitter& gem = *gems[std::size_t(std::abs(NextShared())) % gems.size()];
        auto motor = std::make_unique<GFX::TStraightMotor>(
            CentreOf(gem.GetCurrentRect()), CentreOf(target.GetCurrentRect()),
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 160), GFX::RepeatMode::PlayOnce,
                                              0));
        // Taken before the motor is moved away; moving the unique_ptr leaves the object where it
        // is, so StopWhenFinished can still name it below.
        GFX::TStraightMotor& path = *motor;
        auto* sparkles = new GFX::TPreserveColorParticleBlitter(parent, std::move(motor));
        sparkles->SetSpread(360);
        const int32_t width = GetImageWidth(GetImageName(gem.GetTag()));
        // Both factors run from 1 to 2 with the width of the gem's image, found through the colour
        // in its tag. A width of 125 gives 1.5 and 1.27, so emitters of 16 and 13; an image that
        // is not loaded has width 0 and gives 11 for both.
        const float f1 = 1.0f + std::clamp(float(width - 75) * 0.01f, 0.0f, 1.0f);
        const float f2 = 1.0f + std::clamp(float(width - 98) * 0.01f, 0.0f, 1.0f);
        auto sparkleLayer = std::make_shared<MagicTrails::Pyramid_SparkleLayer>();
        sparkleLayer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(int32_t(f1 * 11.0f)));
        auto starLayer = std::make_shared<MagicTrails::Pyramid_SmallStarsLayer>();
        starLayer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(int32_t(f2 * 11.0f)));
        sparkles->AddLayer(sparkleLayer);
        sparkles->AddLayer(starLayer);
        // At the end of its short flight the burst stops emitting and goes with its last particle.
        sparkles->StopWhenFinished(path);
        sparkles->SetDisposeWhenEmpty(true);
    }
}

} // namespace NoNo
