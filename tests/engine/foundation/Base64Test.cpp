/*
 * Checks Base64 encoding and decoding against known pairs and against each other, and that
 * decoding keeps what came before the first character it cannot use.
 */
#include "engine/foundation/Base64.h"

#include <gtest/gtest.h>
#include <string>

TEST(Base64, MeetsTheRfcVectorsBothWays)
{
    struct Case
    {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(255 - i);
    // The lengths leave 2, 0 and 1 bytes over after groups of three, so each kind of padding
    // occurs: 254 and 255 bytes give 340 characters, 256 give 344.
    for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
        const std::string part = bytes.substr(0, length);
        const std::string text = Base64Encode(reinterpret_cast<const unsigned char*>(part.data()), part.size());
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64Decode(text), part);
    }
}

TEST(Base64, DecodingStopsAtFillLineBreakOrForeignCharacter)
{
    struct Case
    {
        const char* text;
        const char* bytes;
    };
    // Decoding ends without an error and keeps the whole bytes so far. The six characters of
    // Zm9vYg carry 36 bits, which make 4 bytes, and the 4 bits left over are dropped.
    const Case cases[] = {
        {"Zm8=Zm9v", "fo"},      // fill character
        {"Zm9v\nYmFy", "foo"},   // line break
        {"Zm9v\r\nYmFy", "foo"}, // line break
        {"Zm9v*YmFy", "foo"},    // foreign character
        {"Zm9v YmFy", "foo"},
        {"=Zm9v", ""},
        {"Zm9vYg", "foob"}, // a final group of k characters gives k - 1 bytes
        {"Zm9vYmE", "fooba"},
        {"Zm9vY", "foo"},
        {"Z", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}
