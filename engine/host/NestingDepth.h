#pragma once

#include <cstdint>

namespace GFX {

// How deeply the host's frame loops and event pumps nest: a frame tick inside a pump, a wait inside
// a tick, a modal box's loop inside that. A scope counts one level for as long as it lives.
class TNestingDepth
{
public:
    class Scope
    {
    public:
        explicit Scope(TNestingDepth& depth) : m_depth(depth) { ++m_depth.m_depth; }
        ~Scope() { --m_depth.m_depth; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TNestingDepth& m_depth;
    };

    int32_t Get() const { return m_depth; }

private:
    int32_t m_depth = 0;
};

} // namespace GFX
