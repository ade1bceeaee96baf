#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Rect.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"

namespace NoNo {

// The developers' gallery of the board's effects: a small picture board on the left plays, in a
// loop, every field animation (sweeps in and out, falls, uncovering, glow, shattering, spin, slide,
// warning mark, trap shock), the hints appearing and fading and the highlights; on the right every
// particle kind of the game plays in its own cell. The gallery lives in a blitter tree it is given,
// so the developer screen and the board dump tool show the same thing.
class TBoardEffectsGallery
{
public:
    // One moment of the loop, named for the picture the dump tool writes of it.
    struct TMoment
    {
        const char* name;
        int32_t atMs;
    };
    static const std::vector<TMoment>& GetMoments();
    // How long one pass of the loop lasts.
    static constexpr int32_t kLoopMs = 11000;
    // The number of particle cells (one per particle kind).
    static int32_t GetParticleKindCount();

    explicit TBoardEffectsGallery(std::shared_ptr<TBoardVisuals> visuals);
    ~TBoardEffectsGallery();
    TBoardEffectsGallery(const TBoardEffectsGallery&) = delete;
    TBoardEffectsGallery& operator=(const TBoardEffectsGallery&) = delete;

    // Builds board and particle cells under the parent inside the area, and starts the loop now.
    void Start(GFX::TCompositeBlitter* parent, const GFX::TMyRect& area);
    // Runs the steps of the loop that are due by the frame clock.
    void Update();
    // Removes everything the gallery showed.
    void Stop();

    TBoard& GetBoard() { return m_board; }
    // Milliseconds since the current pass of the loop began.
    int32_t GetLoopTime() const;

private:
    struct TStep
    {
        int32_t atMs;
        std::function<void()> action;
    };
    std::vector<TStep> MakeSteps();
    void StartParticles(const GFX::TMyRect& area);
    void RemoveOverlays();

    std::shared_ptr<TBoardVisuals> m_visuals;
    TBoard m_board;
    GFX::TCompositeBlitter* m_parent = nullptr;
    GFX::TCompositeBlitter* m_layer = nullptr;
    GFX::TMyRect m_boardArea;
    std::vector<TStep> m_steps;
    std::size_t m_nextStep = 0;
    GFX::TMyTime m_loopStart;
    std::vector<GFX::TBlitter*> m_overlays;
};

} // namespace NoNo
