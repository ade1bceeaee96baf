/*
 * Base part of every routine set: keeps the two table pointers without copying or freeing them,
 * and limits channel offsets on entry.
 */
#include "engine/render/AbstractVectorCFuncsImpl.h"

#include <algorithm>

namespace GFX {

AbstractVectorCFuncsImpl::AbstractVectorCFuncsImpl(const uint8_t* clampTable, const uint8_t* attenuationTable)
    : m_clampTable(clampTable), m_attenuationTable(attenuationTable)
{
}

AbstractVectorCFuncsImpl::~AbstractVectorCFuncsImpl() = default;

void AbstractVectorCFuncsImpl::SetChannelOffsets(int32_t red, int32_t green, int32_t blue)
{
    // A red of 300 is stored, and read back, as 255, which already lifts a channel from 0 to 255.
    m_redOffset = std::clamp(red, -255, 255);
    m_greenOffset = std::clamp(green, -255, 255);
    m_blueOffset = std::clamp(blue, -255, 255);
}

} // namespace GFX
