#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/datafiles/XMLScriptParserBase.h"

namespace NoNo {

class TRankIndex;

struct TRank
{
    TRankIndex* owner = nullptr;
    // Total score at which the rank is reached.
    int32_t requiredPoints = 0;
    int32_t index = 0;
    std::string title;
    std::string caption;
};

// "raenge.xml": every "rang" element anywhere in the file, in document order, is one rank.
class TRankIndex : public GFX::TXMLScriptParserBase
{
public:
    // Reads dataFolder + "raenge.xml" (dataFolder ends with "/"). A file that cannot be read or is no
    // XML, or a rank without its points or texts, raises ParseException.
    explicit TRankIndex(const std::string& dataFolder);
    ~TRankIndex() override;

    void Load(const std::string& dataFolder);

    int32_t GetRankCount() const { return int32_t(m_ranks.size()); }
    // An index beyond the ranks read raises ParseException naming the file.
    std::shared_ptr<TRank> GetRank(int32_t index) const;
    // The rank at the index, or null when none was read there: for callers that carry on without it.
    const TRank* FindRank(int32_t index) const;

private:
    std::string m_path;
    std::vector<std::shared_ptr<TRank>> m_ranks;
};

} // namespace NoNo
