#include "game/app/GameIndexes.h"

#include "engine/foundation/DamagedDataFile.h"
#include "engine/foundation/Exceptions.h"

namespace NoNo {
namespace {

// The index of the file, or the damaged-data box naming it.
template <class Index> std::unique_ptr<Index> ReadIndex(const std::string& fileName, const std::string& dataFolder)
{
    try {
        return std::make_unique<Index>(dataFolder);
    } catch (const ParseException& damaged) {
        GFX::EndOnDamagedDataFile(dataFolder + fileName, damaged.GetMessage());
    }
}

} // namespace

std::unique_ptr<TTempleIndex> ReadTempleIndex(const std::string& dataFolder)
{
    return ReadIndex<TTempleIndex>("levels.xml", dataFolder);
}

std::unique_ptr<TRankIndex> ReadRankIndex(const std::string& dataFolder)
{
    const std::string fileName = "raenge.xml";
    std::unique_ptr<TRankIndex> index = ReadIndex<TRankIndex>(fileName, dataFolder);
    // A new player starts at the first rank.
    if (index->GetRankCount() == 0)
        GFX::EndOnDamagedDataFile(dataFolder + fileName, "it lists no rank");
    return index;
}

} // namespace NoNo
