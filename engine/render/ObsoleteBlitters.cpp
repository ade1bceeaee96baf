#include "engine/render/ObsoleteBlitters.h"

#include <deque>
#include <utility>

#include "engine/render/Blitter.h"

namespace GFX {

namespace {

std::deque<std::unique_ptr<TBlitter>>& ObsoleteList()
{
    // Never destroyed: a tree that outlives it at exit must still be able to look at it. The game
    // base empties it before it goes.
    static auto* const list = new std::deque<std::unique_ptr<TBlitter>>();
    return *list;
}

} // namespace

void TObsoleteBlitters::Append(std::unique_ptr<TBlitter> blitter)
{
    ObsoleteList().push_back(std::move(blitter));
}

void TObsoleteBlitters::DeleteAll()
{
    // One at a time from the list itself: a composite that dies clears the parent link of the
    // blitters it took out that are still waiting here.
    while (!ObsoleteList().empty()) {
        std::unique_ptr<TBlitter> doomed = std::move(ObsoleteList().front());
        ObsoleteList().pop_front();
        doomed.reset();
    }
}

std::size_t TObsoleteBlitters::Count()
{
    return ObsoleteList().size();
}

void TObsoleteBlitters::ForEach(const std::function<void(TBlitter&)>& visit)
{
    for (const std::unique_ptr<TBlitter>& blitter : ObsoleteList())
        visit(*blitter);
}

} // namespace GFX
