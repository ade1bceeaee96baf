#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/foundation/Exceptions.h"
#include "game/model/ProgressRecord.h"

namespace NoNo {

// The profile file: a binary archive (the layout of an archive library's version 3 binary format,
// little-endian on every platform). Class versions written: the progress 3, a profile 9, the
// level progress 4, every other class 0. Older versions are converted while reading.
namespace ProfileArchive {

constexpr uint8_t kProgressVersion = 3;
constexpr uint8_t kProfileVersion = 9;
constexpr uint8_t kLevelProgressVersion = 4;

// Any file this large is not a profile file.
constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

// The archive's bytes for the record, in the current versions.
std::string Write(const TProgressRecord& record);

// The record the bytes hold. Every count and length is checked against the bytes left, so bad
// input fails with TProfileArchiveException and never reads past the end or allocates beyond it.
// A file from before the high-score table leaves the table empty.
TProgressRecord Read(std::string_view bytes);

} // namespace ProfileArchive

class TProfileArchiveException : public ParseException
{
public:
    explicit TProfileArchiveException(const std::string& message) : ParseException(message) {}
};

// A current level of 1000 or more carries the number of completed quests in its thousands: they
// move into the cycle, the rest stays the current level and the levels solved. Compared and divided
// as an unsigned number, as stored files expect.
void NormaliseQuestCycle(TProfileState& profile);

} // namespace NoNo
