/*
 * Checks where BreakIntoBoxLines breaks a text to fit a given number of columns.
 */
#include "engine/foundation/BoxTextLines.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxTextLines, BreaksAtSpacesAndKeepsTheTextsOwnLineBreaks)
{
    struct Case
    {
        const char* text;
        std::size_t columns;
        const char* lines;
    };
    // In 16 columns the long path breaks after a slash, /run/user/1000/ being 15 wide, and then in
    // mid-word once 16 are full.
    const Case cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"first line\n\nsecond line here", 11, "first line\n\nsecond line\nhere"},
        {"the lock /run/user/1000/Marrowdale-1000.lock is", 16, "the lock\n/run/user/1000/\nMarrowdale-1000.\nlock is"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::BreakIntoBoxLines(c.text, c.columns), c.lines) << c.text;
}

} // namespace
