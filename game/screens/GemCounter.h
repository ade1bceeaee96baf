#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Point.h"
#include "engine/foundation/Signal.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The pile of found gems beside the board: evenly spaced slots in rows that narrow towards the top,
// the gem blitters standing on them, and the effects on them (gems dropping in, the count-out that
// sends them all off the top of the screen). The counter does not own the gems; their parent
// element does. It only marks them obsolete when it lets them go, and forgets a gem by itself when
// the gem's screen deleted it first (a screen built anew, a level left).
class TGemCounter
{
public:
    static constexpr int32_t kFirstDepthNumber = 101;
    // Counting stops past this many slots, which bounds the search for a spacing.
    static constexpr int32_t kMostCountedSlots = 1225;
    static constexpr int32_t kColourCount = 6;

    // The area: `origin` is the left end of its bottom line; it reaches `height` up from there.
    TGemCounter(const GFX::TMyPoint& origin, int32_t width, int32_t height);
    ~TGemCounter();
    TGemCounter(const TGemCounter&) = delete;
    TGemCounter& operator=(const TGemCounter&) = delete;

    // Lays out slots for `capacity` gems and forgets the gems (without touching them). A capacity
    // of 0 or less, or an area without room for a row, gives no slots.
    void Layout(int32_t capacity);
    // Counts the slots a spacing gives, filling the row counts; above kMostCountedSlots it stops
    // and answers kMostCountedSlots + 1.
    int32_t CountCells(double spacing);

    // Keeps a gem that the caller placed at GetNextPosition; the caller raises the filled count.
    void Add(GFX::TBlitter* gem);
    // The slot the next gem goes to: the one at the filled count, the first once all are taken, and
    // the middle of the area when there are no slots at all.
    GFX::TMyPoint GetNextPosition() const;
    // The drawing-order number of the next gem (0 without a layout).
    int32_t GetDepthNumber() const;
    std::size_t GetCount() const { return GetGems().size(); }
    bool IsFull() const { return m_filledCount >= 0 && std::size_t(m_filledCount) >= m_slots.size(); }
    int32_t GetFilledCount() const { return m_filledCount; }
    void RaiseFilledCount() { ++m_filledCount; }

    // Lets n gems drop in from above the screen over about two seconds, under `parent`.
    void Fill(uint32_t n, GFX::TCompositeBlitter& parent);
    // A gem of the counter chosen by the shared random table; null when it holds none.
    GFX::TBlitter* PickRandom() const;
    // Lets every gem go; the filled count stays.
    void Clear();
    // The count-out: every gem flies off the top with sound and sparkle bursts, then is let go.
    // With `wait` (unless `noWaitWhenMany` and more than a few gems fly), the caller holds still
    // for the answer's milliseconds, and the frames let the gems go when they have passed; else
    // the answer is 0 and each gem goes when its own flight ends.
    int32_t FlyUp(int32_t durationMs, bool noWaitWhenMany, bool wait);
    // Up to three bursts of sparkles from random gems to the target.
    void SparkleBursts(GFX::TBlitter& target);

    const std::vector<GFX::TMyPoint>& GetSlots() const { return m_slots; }
    const std::vector<int32_t>& GetRowCounts() const { return m_rowCounts; }
    const std::vector<int32_t>& GetDepthNumbers() const { return m_depthNumbers; }
    // The gems still on the screen, in the order they were added.
    std::vector<GFX::TBlitter*> GetGems() const;
    const GFX::TMyPoint& GetOrigin() const { return m_origin; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    // "yellow", "red", "blue", "green", "pink", "tuerkis" for 0 … 5 (the index is taken mod 6).
    static const char* GetColourName(int32_t index);
    static std::string GetImageName(const std::string& colour) { return "gem-" + colour + "-noglow.bmp"; }
    // The width of a gem image at the screen's scale; 0 when it is not loaded.
    static int32_t GetImageWidth(const std::string& name);

private:
    void PlaceSlots();
    void AddMissingSlots(int32_t missing);
    void Keep(GFX::TBlitter* gem);
    void Forget();

    struct TKeptGem
    {
        GFX::TBlitter* gem;
        // Cut when the gem is destroyed: it listens to the counter's lifeline.
        std::shared_ptr<GFX::TConnection> link;
    };

    std::vector<GFX::TMyPoint> m_slots;
    GFX::TMyPoint m_origin;
    int32_t m_width;
    int32_t m_height;
    std::vector<int32_t> m_rowCounts;
    std::vector<int32_t> m_depthNumbers;
    int32_t m_filledCount = 0;
    int32_t m_firstDepthNumber = kFirstDepthNumber;
    GFX::TSignal0 m_lifeline;
    std::vector<TKeptGem> m_gems;
    // Lets the gems of a count-out go when the caller's wait for it is over.
    TTimedSteps m_letGo;
};

} // namespace NoNo
