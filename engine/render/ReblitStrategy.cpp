/*
 * Holds the single shared redraw strategy and swaps it on request. A full redraw replaces it
 * temporarily, lets the blitter draw itself, and then puts the earlier one back.
 */
#include "engine/render/ReblitStrategy.h"

#include <utility>

#include "engine/render/Blitter.h"
#include "engine/render/FullReblitStrategy.h"
#include "engine/render/TwoPassReblitStrategy.h"

namespace GFX {

namespace {

std::shared_ptr<TReblitStrategy>& CurrentStrategy()
{
    // Created on the first access, so it does not depend on the initialisation order of other
    // files.
    static std::shared_ptr<TReblitStrategy> strategy = std::make_shared<TwoPassReblitStrategy>();
    return strategy;
}

// Puts the saved strategy back, also when a blitter's drawing throws.
class TStrategyRestorer
{
public:
    explicit TStrategyRestorer(std::shared_ptr<TReblitStrategy> saved) : m_saved(std::move(saved)) {}
    TStrategyRestorer(const TStrategyRestorer&) = delete;
    TStrategyRestorer& operator=(const TStrategyRestorer&) = delete;
    ~TStrategyRestorer() { CurrentStrategy() = std::move(m_saved); }

private:
    std::shared_ptr<TReblitStrategy> m_saved;
};

} // namespace

std::shared_ptr<TReblitStrategy> GetReblitStrategy()
{
    // The caller receives shared ownership, so its strategy stays alive even if another one is
    // made current meanwhile.
    return CurrentStrategy();
}

void SetReblitStrategy(std::shared_ptr<TReblitStrategy> strategy)
{
    CurrentStrategy() = strategy ? std::move(strategy) : std::make_shared<TwoPassReblitStrategy>();
}

void FullReblit(TBlitter& blitter)
{
    // The restorer must take its copy before the next line overwrites the current strategy. Nested
    // calls unwind in reverse order.
    const TStrategyRestorer restorer(CurrentStrategy());
    CurrentStrategy() = std::make_shared<TFullReblitStrategy>();
    blitter.Reblit();
}

} // namespace GFX
