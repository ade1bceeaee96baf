#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace GFX {

class TBlitter;

// Blitters taken out of their parents that wait to be deleted at the start of a later frame tick,
// so that whoever still holds one during the frame (a handler that removed its own button) keeps a
// valid object. Main thread only.
class TObsoleteBlitters
{
public:
    static void Append(std::unique_ptr<TBlitter> blitter);
    // Deletes every waiting blitter. The frame tick calls it first.
    static void DeleteAll();
    static std::size_t Count();
    static void ForEach(const std::function<void(TBlitter&)>& visit);
};

} // namespace GFX
