// Names of new players: what is refused and with which message.

#include <gtest/gtest.h>

#include <string>

#include "game/screens/PlayerNameRules.h"
#include "game/screens/ScreenServices.h"

namespace {

using NoNo::TPlayerNameProblem;

// Length limit and order of checks are pinned by the table: 24 characters pass and 25 are TooLong.
// "../profiles" both starts with a dot and holds a slash, and it expects ForbiddenCharacter, so
// the character check has to come before the leading-dot check. ".." has no refused character and
// therefore reaches LeadingDot.
TEST(PlayerNameRulesTest, NamesAreCheckedForWhatCouldHarmTheirFiles)
{
    const struct
    {
        std::string name;
        TPlayerNameProblem problem;
    } cases[] = {
        {"Ottilie", TPlayerNameProblem::None},
        {"ottilie", TPlayerNameProblem::None},
        {"Ana Maria", TPlayerNameProblem::None},
        {"J\xFCrgen", TPlayerNameProblem::None},
        {"Dr. Quill", TPlayerNameProblem::None},
        {std::string(24, 'x'), TPlayerNameProblem::None},
        {"", TPlayerNameProblem::Empty},
        {std::string(25, 'x'), TPlayerNameProblem::TooLong},
        {"../profiles", TPlayerNameProblem::ForbiddenCharacter},
        {"a/b", TPlayerNameProblem::ForbiddenCharacter},
        {"a\\b", TPlayerNameProblem::ForbiddenCharacter},
        {"C:", TPlayerNameProblem::ForbiddenCharacter},
        {"tab\there", TPlayerNameProblem::ForbiddenCharacter},
        {"bell\x7F", TPlayerNameProblem::ForbiddenCharacter},
        {".hidden", TPlayerNameProblem::LeadingDot},
        {"..", TPlayerNameProblem::LeadingDot},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(NoNo::CheckPlayerName(entry.name), entry.problem);
        // The text has to be empty for None and filled for the other problems in the table, so a
        // caller can show it without looking at the problem first.
        EXPECT_EQ(NoNo::PlayerNameProblemText(entry.problem).empty(), entry.problem == TPlayerNameProblem::None);
    }
    EXPECT_EQ(NoNo::PlayerNameProblemText(TPlayerNameProblem::Empty), "You must enter your name.");
}

TEST(PlayerNameRulesTest, ThePlayerNameIsInsertedWhereverTheTextAsksForIt)
{
    EXPECT_EQ(NoNo::InsertPlayerName("Welcome to Marrowdale, <PLAYERNAME>!", "Ottilie"),
              "Welcome to Marrowdale, Ottilie!");
    // The name put in is the placeholder itself. The expected text keeps it, so the replacement
    // must go on behind what it has just inserted; searching from the start again would find it
    // without end.
    EXPECT_EQ(NoNo::InsertPlayerName("<PLAYERNAME> and <PLAYERNAME>", "<PLAYERNAME>"), "<PLAYERNAME> and <PLAYERNAME>");
    EXPECT_EQ(NoNo::InsertPlayerName("no name here", "Ottilie"), "no name here");
}

} // namespace
