/*
 * Checks how a requested cursor and the one now showing together decide what is drawn, and how a
 * name selects a cursor. ChooseCursor is run over a table of pairs, since the same request can
 * give an animation or a still picture depending on the current cursor. CursorTypeFromName is
 * checked for its result and for leaving its output alone when it refuses a name.
 */
#include <gtest/gtest.h>

#include "game/app/CursorChoice.h"

using namespace NoNo;

TEST(CursorChoiceTest, HandAndHammerTurnIntoEachOtherEverythingElseShowsAtOnce)
{
    using T = TCursorType;
    struct Case
    {
        T current, requested;
        const char* resource;
        bool transition;
        int repeatMode;
        int hotspotX, hotspotY, width, height;
    };
    // Both animated rows use one resource and differ in repeatMode, 1 towards the hammer and 0
    // back to the hand. The hotspot is already that of the requested cursor.
    const Case cases[] = {
        {T::Hand, T::Hammer, "hammer-hand-transition", true, 1, 4, 4, 46, 51},
        {T::Hammer, T::Hand, "hammer-hand-transition", true, 0, 3, 4, 46, 51},
        {T::Hand, T::Hand, "hand.bmp", false, 0, 3, 4, 46, 51},
        {T::Hammer, T::Hammer, "hammer-enlarged.bmp", false, 0, 4, 4, 46, 51},
        {T::Hourglass, T::Hammer, "hammer-enlarged.bmp", false, 0, 4, 4, 46, 51},
        {T::Owl, T::Hand, "hand.bmp", false, 0, 3, 4, 46, 51},
        {T::Hand, T::Hourglass, "hourglass.bmp", false, 0, 3, 4, 46, 51},
        {T::Hammer, T::Gem, "gem.bmp", false, 0, 3, 4, 46, 51},
        {T::Hand, T::Owl, "eule.bmp", false, 0, 3, 3, 51, 43},
    };
    for (const Case& c : cases) {
        const TCursorChoice choice = ChooseCursor(c.current, c.requested);
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(choice.type, c.requested);
        EXPECT_EQ(choice.resource, c.resource);
        EXPECT_EQ(choice.transition, c.transition);
        // The still rows carry repeatMode 0 only as a filler, so it is not compared there.
        if (c.transition) {
            EXPECT_EQ(choice.repeatMode, c.repeatMode);
            EXPECT_EQ(choice.durationMs, 250);
        }
        EXPECT_EQ(choice.hotspotX, c.hotspotX);
        EXPECT_EQ(choice.hotspotY, c.hotspotY);
        EXPECT_EQ(choice.width, c.width);
        EXPECT_EQ(choice.height, c.height);
    }
}

TEST(CursorChoiceTest, OnlyTheFiveNamesSelectACursor)
{
    TCursorType type = TCursorType::Gem;
    EXPECT_TRUE(CursorTypeFromName("owl", type));
    EXPECT_EQ(type, TCursorType::Owl);
    EXPECT_TRUE(CursorTypeFromName("hourglass", type));
    EXPECT_EQ(type, TCursorType::Hourglass);
    // A name must match exactly: a capital letter or a trailing space is refused.
    for (const char* other : {"Hand", "", "arrow", "hammer "})
        EXPECT_FALSE(CursorTypeFromName(other, type)) << other;
    EXPECT_EQ(type, TCursorType::Hourglass);
}
