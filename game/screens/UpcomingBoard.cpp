/*
 * Foretells which board the player meets next, so that its pictures can be prepared while the
 * current screen is still up. The two UpcomingBoard functions ask the screen flow's own decisions,
 * and BoardOf maps the outcome to a board or to none; PrepareUpcomingBoard hands that board to the
 * launcher.
 */
#include "game/screens/UpcomingBoard.h"

#include "engine/foundation/Service.h"
#include "game/model/ProfileState.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

std::optional<TUpcomingBoard> BoardOf(const TNextScreen& next)
{
    switch (next.kind) {
    case TNextScreenKind::Level:
        return TUpcomingBoard::QuestLevel;
    case TNextScreenKind::SecondTutorial:
    case TNextScreenKind::TutorialReplay:
        return TUpcomingBoard::TwoPartTutorial;
    default:
        return std::nullopt;
    }
}

std::optional<TNextScreen> PredictNextMenuState()
{
    const TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return std::nullopt;
    // The decision gets a copy, so whatever it writes there never reaches the player's profile.
    TProfileState decided = *profile;
    return DecideNextMenuState(decided, ReadHelpPageLevels());
}

} // namespace

std::optional<TUpcomingBoard> UpcomingBoardOfNextMenuState()
{
    const std::optional<TNextScreen> next = PredictNextMenuState();
    return next ? BoardOf(*next) : std::nullopt;
}

std::optional<TUpcomingBoard> UpcomingBoardAfterLevel()
{
    const TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr || IsEditorPlayTest())
        return std::nullopt;
    bool askedMenuState = false;
    // The callback only notes that the decision asked for the menu state. The Level it returns is
    // a filler that must not reach BoardOf, where it would read as QuestLevel.
    const TNextScreen next = DecideLeaveToNextScreen(*profile, false, [&] {
        askedMenuState = true;
        return TNextScreen{TNextScreenKind::Level, std::string(), 0};
    });
    return askedMenuState ? UpcomingBoardOfNextMenuState() : BoardOf(next);
}

bool PrepareUpcomingBoard(std::optional<TUpcomingBoard> board, GFX::TCompositeBlitter* screen, bool screenShowsBoard)
{
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    // A missing board, screen or launcher gives false, which tells the caller to stop ticking.
    return board && screen != nullptr && launcher != nullptr &&
           launcher->PrepareBoardAhead(*board, *screen, screenShowsBoard);
}

} // namespace NoNo
