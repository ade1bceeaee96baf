#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/foundation/MyTime.h"

namespace NoNo {

class TTempleIndex;

struct TTemple
{
    TTempleIndex* owner = nullptr;
    std::string name;
    // The names in the two languages the data carries, whatever the game's language.
    std::string englishName;
    std::string germanName;
    // Position in the temple list, from 0.
    int32_t index = 0;
};

struct TLevel
{
    // The levels folder followed by the level's file name.
    std::string path;
    // In the current language; empty when the index has none.
    std::string solution;
    std::string comment;
    int32_t reserved = -1;
    // Position in the level list, from 0: the level index.
    int32_t index = 0;
    // The frame time when the index was read.
    GFX::TMyTime timeStamp;
};

// "levels.xml": the temples and the levels in playing order. The root's first child lists the
// temples, its second child the levels; element names are not looked at, only the order counts.
class TTempleIndex : public GFX::TXMLScriptParserBase
{
public:
    // Reads dataFolder + "levels.xml" (dataFolder ends with "/"). A file that cannot be read or is no
    // XML, a missing required attribute, or an index without its temple or level list raises
    // ParseException.
    explicit TTempleIndex(const std::string& dataFolder);
    ~TTempleIndex() override;

    void Load(const std::string& dataFolder);

    int32_t GetTempleCount() const { return int32_t(m_temples.size()); }
    int32_t GetLevelCount() const { return int32_t(m_levels.size()); }
    // An index outside the list raises ParseException naming the file.
    std::shared_ptr<TTemple> GetTemple(int32_t index) const;
    // The temple at the index, or null when the list has none there: for callers that carry on
    // without it.
    const TTemple* FindTemple(int32_t index) const;
    std::shared_ptr<TLevel> GetLevel(int32_t index) const;
    std::string GetTempleName(int32_t temple) const { return GetTemple(temple)->name; }
    // By language code: "de" the German name, any other code the English one.
    std::string GetTempleName(int32_t temple, const std::string& code) const;

private:
    std::string m_path;
    std::vector<std::shared_ptr<TTemple>> m_temples;
    std::vector<std::shared_ptr<TLevel>> m_levels;
};

// The levels folder: "../levels/" beside the game folder when that exists, else the game folder's
// own "levels/"; MARROWDALE_LEVELS_DIR, when set, names another (for tests).
std::string GetLevelsDirectory();

} // namespace NoNo
