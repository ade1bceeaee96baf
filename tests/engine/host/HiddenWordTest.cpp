/*
 * Feeds key events one at a time to a hidden-word detector and records the index at which it
 * reports the word as complete. A table covers slips, repeated letters and events that must be
 * ignored, and each case starts with a new detector, so no typed letters carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HiddenWord.h"

namespace {

using GFX::TKeyEvent;

struct Key
{
    int32_t kind;
    int32_t code;
};

Key Press(char letter)
{
    return {GFX::KeyPressed, letter};
}

// Only key presses of lower-case letters count; the letters typed last are compared with the word.
TEST(HiddenWordTest, IsFoundAtTheKeyThatCompletesIt)
{
    struct Case
    {
        const char* name;
        std::string word;
        std::vector<Key> keys;
        int completingKey; // -1: never
    };
    // In "aab" the third a must not throw away the progress made: the last three letters of a, a,
    // a, b are the word, so key 3 completes it. A matcher that started again from nothing at the
    // slip would miss it.
    const Case cases[] = {
        {"typed at once", "gold", {Press('g'), Press('o'), Press('l'), Press('d')}, 3},
        {"a slip starts afresh",
         "gold",
         {Press('g'), Press('o'), Press('x'), Press('g'), Press('o'), Press('l'), Press('d')},
         6},
        {"repeated first letter", "aab", {Press('a'), Press('a'), Press('a'), Press('b')}, 3},
        {"other keys neither count nor break it",
         "gold",
         {Press('g'), Press('o'), Press('G'), {GFX::KeyPressed, GFX::KeyCode::Up}, Press('l'), Press('d')},
         5},
        {"a typed character is no press", "gold", {Press('g'), Press('o'), {GFX::CharacterTyped, 'l'}, Press('d')}, -1},
        {"a release is no press", "gold", {Press('g'), Press('o'), {GFX::KeyReleased, 'l'}, Press('l'), Press('d')}, 4},
        {"no word", "", {Press('g'), Press('o'), Press('l'), Press('d')}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GFX::THiddenWord word;
        word.Set(c.word, "appear2.ogg");
        int completed = -1;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const TKeyEvent event(c.keys[i].kind, c.keys[i].code);
            if (word.NoticeKey(event, nullptr)) {
                // Fails if the word is reported a second time within one case.
                EXPECT_EQ(completed, -1);
                completed = int(i);
            }
        }
        EXPECT_EQ(completed, c.completingKey);
        EXPECT_EQ(word.WasFound(), c.completingKey >= 0);
    }
}

} // namespace
