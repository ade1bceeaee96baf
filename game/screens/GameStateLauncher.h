#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

struct TLevel;
class TBoard;

// The boards a screen can make ready ahead, for the current player.
enum class TUpcomingBoard
{
    QuestLevel,      // the level at the player's level index
    TwoPartTutorial, // the part of the two-part tutorial the player is at
    FullTutorial     // the full tutorial of the main menu
};

// The states above the screens (level play, the tutorials, the level editor) are made by the program,
// which links every game library; the screens reach them only through this interface, registered with
// GFX::TService<NoNo::IGameStateLauncher> by the game control. Each operation returns null while the
// state it names cannot be made (no current profile, nothing registered), and the caller stays where it is.
class IGameStateLauncher
{
public:
    virtual ~IGameStateLauncher() = default;

    // A quest level: loads it and resumes the game the current player suspended in it.
    virtual std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<TLevel> level) = 0;
    // A level file: the arcade game and the bonus levels pass arcade = true; the editor's play-test false.
    virtual std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string& path, bool arcade) = 0;
    // The first tutorial ("s13_tutorial").
    virtual std::shared_ptr<TAbstractState> CreateTutorial() = 0;
    // The second tutorial ("s14_realtutorial"); flag 1 replays it after failed levels.
    virtual std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) = 0;
    // A piece of what the second tutorial's first board needs on the screen, made ready while a page
    // before it is read (parent: that page's screen, for measuring). True while more is left; false
    // once all is ready or when nothing is to be made ahead for the current player.
    virtual bool PrepareRealTutorial(GFX::TCompositeBlitter& /*parent*/) { return false; }
    // A piece of the pictures of a board to come, built at the scale it will be drawn at beside the
    // pictures in use, so the screen on show keeps drawing (parent: that screen, for measuring;
    // screenShowsBoard: it draws a board). True while more is left; false once all is ready or when
    // nothing can be made ahead.
    virtual bool PrepareBoardAhead(TUpcomingBoard /*board*/, GFX::TCompositeBlitter& /*parent*/,
                                   bool /*screenShowsBoard*/)
    {
        return false;
    }
    // A piece of the pictures the editor's play test of the board will need: the board as it stands,
    // drawn as the level its play test writes (parent: the editor's screen, for measuring). True
    // while more is left; false once all is ready or when its play test draws no board of its own.
    virtual bool PreparePlayTestAhead(const TBoard& /*board*/, GFX::TCompositeBlitter& /*parent*/) { return false; }
    // Any other state above the screens by its factory key (the level editor, developer screens);
    // null for a key it does not know.
    virtual std::shared_ptr<TAbstractState> CreateByKey(const std::string& key) = 0;
    // A level file that cannot be read makes an operation above return null: the file name of that
    // level, asked once (the caller tells the player and stays where it is); empty when none.
    virtual std::string TakeDamagedLevel() { return {}; }
};

} // namespace NoNo
