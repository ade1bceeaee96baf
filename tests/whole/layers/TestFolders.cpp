#include "tests/whole/layers/TestFolders.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace layers {
namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What a folder under tests/ is; its subfolders are judged by it.
enum class Place
{
    Mirror,       // the tests of the source folder at the same path
    WholeProgram, // the folder of the whole program's suites
    Suite,        // one suite of the whole program, or a helper folder
    Kind,         // a group of the tests above it
    Data,         // data of the tests above it: anything goes below
    Stray
};

Place PlaceOf(const fs::path& root, const fs::path& relative, Place parent, const TestFolderRules& rules)
{
    const std::string name = relative.filename().string();
    if (parent == Place::Data)
        return Place::Data;
    const bool top = !relative.has_parent_path();
    if (top && Contains(rules.sourceRoots, name))
        return fs::is_directory(root / relative) ? Place::Mirror : Place::Stray;
    if (top && name == rules.wholeProgram)
        return Place::WholeProgram;
    if (top && Contains(rules.helperFolders, name))
        return Place::Suite;
    if (top)
        return Place::Stray;
    if (parent == Place::Mirror && fs::is_directory(root / relative))
        return Place::Mirror;
    if (parent == Place::WholeProgram)
        return Place::Suite;
    if (Contains(rules.dataKinds, name))
        return Place::Data;
    return Contains(rules.kinds, name) ? Place::Kind : Place::Stray;
}

void Walk(const fs::path& root, const fs::path& relative, Place place, const TestFolderRules& rules,
          std::vector<std::string>& strays)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "tests" / relative)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name.front() == '.')
            continue;
        const fs::path child = relative / name;
        const Place childPlace = PlaceOf(root, child, place, rules);
        if (childPlace == Place::Stray)
            strays.push_back(("tests" / child).generic_string());
        else
            Walk(root, child, childPlace, rules, strays);
    }
}
} // namespace

const TestFolderRules& HouseTestFolderRules()
{
    static const TestFolderRules rules{
        {"platform", "engine", "game", "crashreport", "tools"},
        {"support"},
        "whole",
        {
            "onhost",     // on the real game host with the generated data set
            "onscreen",   // the board drawn on the game host (game/boardview)
            "looks",      // the board's looks on a memory surface (game/boardview)
            "dialog",     // the editor's toolkit dialogs on a private display (game/editor)
            "gui",        // the crash-report program's dialog and the program itself (crashreport)
            "support",    // a suite's own helpers (crashreport)
            "profiles",   // the player's files, progress and indexes (game/model)
            "headless",   // the classes of game/app without the program, whose own tests start it
            "temple",     // the temple map and the statue (game/screens)
            "pages",      // the pages between the levels (game/screens)
            "gemcounter", // the gem counter beside the board (game/screens)
        },
        {"fixtures"},
    };
    return rules;
}

std::vector<std::string> FindStrayTestFolders(const fs::path& root, const TestFolderRules& rules)
{
    std::vector<std::string> strays;
    Walk(root, fs::path(), Place::Suite, rules, strays);
    std::sort(strays.begin(), strays.end());
    return strays;
}
} // namespace layers
