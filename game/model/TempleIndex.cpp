/*
 * Reads levels.xml into two lists, temples and levels, and hands out their entries by position.
 * Construction loads the file and then enters the object in the current run's data; destruction
 * takes it out again. Load fills both lists in file order, so an entry's index is its place in the
 * file. A position outside a list ends in a ParseException naming the file, or in null from
 * FindTemple. Entries are shared pointers, so one a caller holds outlives a reload.
 */
#include "game/model/TempleIndex.h"

#include "game/model/GameRun.h"

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/SystemHelpers.h"
#include "game/model/LocalisedAttribute.h"
#include "platform/Environment.h"

namespace NoNo {
namespace {

std::string Trimmed(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of nothing but blanks has no first character to keep; the " " default that Load passes
    // ends here as an empty string.
    if (first == std::string::npos)
        return std::string();
    // For "  ab " the first kept character is at 2 and the last at 3, which gives the length 3 - 2
    // + 1 = 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string GetLevelsDirectory()
{
    // Tests point the game at a levels folder of their own, as MARROWDALE_DATA_DIR does for the data.
    if (std::string redirected = platform::GetEnvironment("MARROWDALE_LEVELS_DIR"); !redirected.empty())
        return redirected.back() == '/' ? redirected : redirected + '/';
    // Both folders are appended without a separator, so the install path has to end with one.
    const std::string beside = GetInstallPath() + "../levels/";
    return FileExists(beside) ? beside : GetInstallPath() + "levels/";
}

TTempleIndex::TTempleIndex(const std::string& dataFolder)
{
    Load(dataFolder);
    // Entered only after Load has succeeded: when Load throws, the destructor does not run, and
    // nothing would take the entry out again.
    EnterGameData(CurrentGameRun().data.temples, *this);
}

TTempleIndex::~TTempleIndex()
{
    LeaveGameData(CurrentGameRun().data.temples, *this);
}

void TTempleIndex::Load(const std::string& dataFolder)
{
    // Cleared before the file is read, so a reload never appends to old entries, but one that
    // throws does not bring them back.
    m_temples.clear();
    m_levels.clear();
    m_path = dataFolder + "levels.xml";
    // A file that is no XML is as damaged as one that lacks what the game needs: both are a
    // ParseException naming the file, for the game to tell the player (no crash report).
    if (std::string message; !TryLoadScript(m_path, false, message))
        throw ParseException(message);
    const TiXmlElement* root = GetCurrentDocument()->RootElement();
    const TiXmlElement* temples = root != nullptr ? root->FirstChildElement() : nullptr;
    const TiXmlElement* levels = temples != nullptr ? temples->NextSiblingElement() : nullptr;
    // One test covers both failures, since levels is also null when temples is; the message tells
    // them apart.
    if (levels == nullptr)
        throw ParseException(m_path + " has no " + (temples == nullptr ? "temple" : "level") + " list");

    const std::string code = GetLanguageCode();
    for (const TiXmlElement* element = temples->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        auto temple = std::make_shared<TTemple>();
        // A plain pointer back: a temple that a caller keeps longer than this index must not
        // follow it.
        temple->owner = this;
        temple->name = GetLocalisedAttribute(*element, "templename_", code);
        // The editor's list names each temple in both languages; only the game's own language is
        // required, and a name missing in the other one is the game's.
        const auto nameIn = [&](const std::string& language) {
            return HasLocalisedAttribute(*element, "templename_", language)
                       ? GetLocalisedAttribute(*element, "templename_", language)
                       : temple->name;
        };
        temple->englishName = nameIn("en");
        temple->germanName = nameIn("de");
        // The size before the push is the position the temple is about to take, so the first one
        // gets 0.
        temple->index = int32_t(m_temples.size());
        m_temples.push_back(std::move(temple));
    }
    const std::string levelsFolder = GetLevelsDirectory();
    for (const TiXmlElement* element = levels->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        auto level = std::make_shared<TLevel>();
        level->comment = Trimmed(GetStringAttribute(*element, "comment_" + code, " "));
        level->solution = Trimmed(GetStringAttribute(*element, "solution_" + code, " "));
        level->path = levelsFolder + GetStringAttribute(*element, "filename", "");
        level->index = int32_t(m_levels.size());
        level->timeStamp = GFX::TMyTime::Now();
        m_levels.push_back(std::move(level));
    }
}

std::shared_ptr<TTemple> TTempleIndex::GetTemple(int32_t index) const
{
    if (FindTemple(index) == nullptr)
        throw ParseException(m_path + " has no temple " + std::to_string(index));
    return m_temples[std::size_t(index)];
}

const TTemple* TTempleIndex::FindTemple(int32_t index) const
{
    // With three temples, 0 to 2 pass, while -1 and 3 give null.
    if (index < 0 || std::size_t(index) >= m_temples.size())
        return nullptr;
    return m_temples[std::size_t(index)].get();
}

std::string TTempleIndex::GetTempleName(int32_t temple, const std::string& code) const
{
    const std::shared_ptr<TTemple> found = GetTemple(temple);
    return code == "de" ? found->germanName : found->englishName;
}

std::shared_ptr<TLevel> TTempleIndex::GetLevel(int32_t index) const
{
    if (index < 0 || std::size_t(index) >= m_levels.size())
        throw ParseException(m_path + " has no level " + std::to_string(index));
    return m_levels[std::size_t(index)];
}

} // namespace NoNo
