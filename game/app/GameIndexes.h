#pragma once

#include <memory>
#include <string>

#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"

namespace NoNo {

// The level and rank indexes of the data folder, read at start. An index that cannot be read, is no
// XML, lacks what its reader requires, or (the ranks) holds no rank for a new player ends the game in
// the damaged-data box that names its file (GFX::EndOnDamagedDataFile): no crash report.
std::unique_ptr<TTempleIndex> ReadTempleIndex(const std::string& dataFolder);
std::unique_ptr<TRankIndex> ReadRankIndex(const std::string& dataFolder);

} // namespace NoNo
