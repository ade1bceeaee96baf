/*
 * Turns the quest's XML list into level file names, and a loaded board into the gem picture the
 * survey reasons on. Names keep document order, which decides the temple a level falls in.
 */
#include "tools/leveltool/QuestFiles.h"

#include <stdexcept>

#include <tinyxml.h>

#include "game/model/Board.h"

namespace leveltool {

std::vector<std::string> ReadQuestFileNames(const std::string& levelsXmlPath)
{
    TiXmlDocument document;
    if (!document.LoadFile(levelsXmlPath))
        throw std::runtime_error(levelsXmlPath + ": " + document.ErrorDesc());
    const TiXmlElement* root = document.RootElement();
    // The list is found by position, whatever the element is called. Null is handed down the
    // chain, so a root with no children or just one ends at the same throw.
    const TiXmlElement* temples = root != nullptr ? root->FirstChildElement() : nullptr;
    const TiXmlElement* levels = temples != nullptr ? temples->NextSiblingElement() : nullptr;
    if (levels == nullptr)
        throw std::runtime_error(levelsXmlPath + " has no level list");
    std::vector<std::string> files;
    for (const TiXmlElement* level = levels->FirstChildElement(); level != nullptr;
         level = level->NextSiblingElement()) {
        const char* file = level->Attribute("filename");
        if (file == nullptr)
            throw std::runtime_error(levelsXmlPath + ": a level without \"filename\" in row " +
                                     std::to_string(level->Row()));
        files.emplace_back(file);
    }
    return files;
}

GemPicture GemPictureOf(const NoNo::TBoard& board)
{
    GemPicture picture;
    picture.width = board.GetWidth();
    picture.height = board.GetHeight();
    // The x loop must stay outside: appending column by column is what puts field (x, y) at x *
    // height + y. At height 10, field (2, 3) becomes entry 23.
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            picture.gems.push_back(NoNo::TBoardField::IsGemState(board.GetField(x, y)->GetState()));
    return picture;
}

} // namespace leveltool
