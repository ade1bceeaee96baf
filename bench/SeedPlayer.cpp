// Makes the player a measuring script needs before it can start the game on a level: a new player,
// made current, whose quest stands at the first level of the asked board size (the first level when
// no level has that size), with the introductions behind them. It writes the profile files where the
// game reads them, so run it with the same home and XDG folders as the game.
// Usage: SeedPlayer <data folder with levels.xml> <player name> [<width>x<height>]
// Prints the level index and its board size.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/foundation/DataFolders.h"
#include "game/model/Board.h"
#include "game/model/GameProgress.h"
#include "game/model/ProfileStore.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"

namespace {

struct TFound
{
    int32_t index = 0;
    int32_t width = 0;
    int32_t height = 0;
};

TFound FirstLevelOfSize(const NoNo::TTempleIndex& temples, int32_t width, int32_t height)
{
    TFound first;
    for (int32_t index = 0; index < temples.GetLevelCount(); ++index) {
        NoNo::TBoard board;
        board.LoadLevelText(temples.GetLevel(index)->path, false);
        const TFound found{index, board.GetWidth(), board.GetHeight()};
        if (index == 0)
            first = found;
        if (found.width == width && found.height == height)
            return found;
    }
    return first;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data folder> <player name> [<width>x<height>]\n", argv[0]);
        return 2;
    }
    int width = 0;
    int height = 0;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "%s: the board size reads like 32x32\n", argv[0]);
        return 2;
    }
    try {
        std::string folder = argv[1];
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        NoNo::TTempleIndex temples(folder);
        NoNo::TRankIndex ranks(folder);
        const TFound level = FirstLevelOfSize(temples, width, height);
        NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(GetSaveDataPath(), GetCommonDataPath()));
        progress.AddProfile(argv[2]);
        NoNo::TProfileState& profile = *progress.GetCurrentProfile();
        profile.currentLevel = level.index;
        profile.introSeen = 1;
        profile.firstTutorialDone = 1;
        profile.secondTutorialPartDone = 1;
        if (!progress.SaveProfiles())
            return 1;
        std::printf("level %d, %dx%d\n", level.index, level.width, level.height);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
