// Which pages lead on to the second tutorial: the pages of the opening story, so that its first board
// can be made ready while they are read.
#include <gtest/gtest.h>

#include "game/screens/PageSequence.h"

namespace {

struct Case
{
    const char* page;
    bool leads;
};

TEST(PageLeadsToTutorialTest, OnlyTheOpeningStoryLeadsToTheSecondTutorial)
{
    const Case cases[] = {
        {"s150_comic_a", true},     {"s150_comic_b", true},    {"s160_comic_a", false},
        {"s86_endlosmodus", false}, {"s87_bonuslevel", false}, {"no such page", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoNo::PageLeadsToSecondTutorial(c.page), c.leads) << c.page;
}

} // namespace
