#include "game/model/RankIndex.h"

#include "game/model/GameRun.h"

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "game/model/LocalisedAttribute.h"

namespace NoNo {
namespace {

// The elements named "rang" below the element, in document order.
void CollectRanks(const TiXmlElement& parent, std::vector<const TiXmlElement*>& found)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == "rang")
            found.push_back(child);
        CollectRanks(*child, found);
    }
}

} // namespace

TRankIndex::TRankIndex(const std::string& dataFolder)
{
    Load(dataFolder);
    EnterGameData(CurrentGameRun().data.ranks, *this);
}

TRankIndex::~TRankIndex()
{
    LeaveGameData(CurrentGameRun().data.ranks, *this);
}

void TRankIndex::Load(const std::string& dataFolder)
{
    m_ranks.clear();
    m_path = dataFolder + "raenge.xml";
    // A file that is no XML is as damaged as one that lacks what the game needs: both are a
    // ParseException naming the file, for the game to tell the player (no crash report).
    if (std::string message; !TryLoadScript(m_path, false, message))
        throw ParseException(message);
    std::vector<const TiXmlElement*> elements;
    if (const TiXmlElement* root = GetCurrentDocument()->RootElement()) {
        // The query starts at the root, which it finds as well.
        if (root->ValueStr() == "rang")
            elements.push_back(root);
        CollectRanks(*root, elements);
    }
    const std::string code = GetLanguageCode();
    for (const TiXmlElement* element : elements) {
        auto rank = std::make_shared<TRank>();
        rank->owner = this;
        rank->requiredPoints = GetIntAttribute(*element, "verlangtepunkte");
        rank->index = int32_t(m_ranks.size());
        rank->title = GetLocalisedAttribute(*element, "Titel-", code);
        rank->caption = GetLocalisedAttribute(*element, "bildunterschrift-", code);
        m_ranks.push_back(std::move(rank));
    }
}

std::shared_ptr<TRank> TRankIndex::GetRank(int32_t index) const
{
    if (FindRank(index) == nullptr)
        throw ParseException(m_path + " has no rank " + std::to_string(index));
    return m_ranks[std::size_t(index)];
}

const TRank* TRankIndex::FindRank(int32_t index) const
{
    if (index < 0 || std::size_t(index) >= m_ranks.size())
        return nullptr;
    return m_ranks[std::size_t(index)].get();
}

} // namespace NoNo
