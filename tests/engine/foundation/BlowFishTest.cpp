/*
 * Checks the Blowfish cipher at two levels: TBlowFishContext, which works on whole 8-byte blocks
 * under a given key, and the program-wide cipher, which adds an end marker, padding and a text
 * form. The context is held to known vectors and key rules, the program-wide cipher to buffer
 * lengths, round trips and its self-test. An instance is registered for the program while it
 * lives, so tests about that registration make their own and stay out of the fixture.
 */
#include "engine/foundation/BlowFish.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Base64.h"
#include "engine/foundation/Exceptions.h"

namespace {
// Takes two digits at a time, so 4EF9 gives 0x4E and 0xF9; a last odd digit is left out.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (const uint8_t byte : bytes) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// The cipher reports wrong lengths by throwing string literals, hence the catch of const char*.
// Any other exception passes through and fails the test.
std::string ThrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return "(nothing thrown)";
}

// data is a copy, so the caller's plain text can be enciphered again with another key.
std::vector<uint8_t> Encipher(const GFX::TBlowFishContext& context, std::vector<uint8_t> data)
{
    context.EncipherBuffer(data.data(), data.size());
    return data;
}

// Every test here owns the program's one cipher while it runs.
class GlobalBlowFishTest : public ::testing::Test
{
protected:
    TMSVCGlobalBlowFish m_cipher;
};
} // namespace

TEST(BlowFishContext, MeetsThePublishedTestVectors)
{
    struct Case
    {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + c.key + " plain " + c.plain);
        const std::vector<uint8_t> key = FromHex(c.key);
        const GFX::TBlowFishContext context(key.data(), key.size());

        std::vector<uint8_t> block = FromHex(c.plain);
        // The buffer is changed in place, so deciphering starts from the result just checked and
        // has to give back the plain text.
        context.EncipherBuffer(block.data(), block.size());
        EXPECT_EQ(ToHex(block), c.cipher);
        context.DecipherBuffer(block.data(), block.size());
        EXPECT_EQ(ToHex(block), c.plain);
    }
}

TEST(BlowFishContext, BlocksAreIndependentAndHalvesBigEndian)
{
    const std::vector<uint8_t> key(8, 0);
    const GFX::TBlowFishContext context(key.data(), key.size());

    // Same key and block as the first vector, now as two 32-bit halves: the bytes 4E F9 97 45 make
    // up left as 0x4EF99745. Three zero blocks then give the same eight bytes three times, so no
    // block depends on the one before.
    uint32_t left = 0;
    uint32_t right = 0;
    context.EncipherBlock(left, right);
    EXPECT_EQ(left, 0x4EF99745u);
    EXPECT_EQ(right, 0x6198DD78u);

    EXPECT_EQ(ToHex(Encipher(context, std::vector<uint8_t>(24, 0))),
              "4EF997456198DD784EF997456198DD784EF997456198DD78");
}

TEST(BlowFishContext, OnlyTheFirst56KeyBytesCount)
{
    std::vector<uint8_t> key(60);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> tailChanged = key;
    // Indexes 56 and 59 lie beyond the 56 bytes that count, so the result stays the same. Index 55
    // is the last that counts, and one bit changed there must show.
    tailChanged[56] ^= 0xFF;
    tailChanged[59] ^= 0x01;
    std::vector<uint8_t> byte56Changed = key;
    byte56Changed[55] ^= 0x01;

    const std::vector<uint8_t> plain = FromHex("0123456789ABCDEF");
    const std::vector<uint8_t> expected = Encipher(GFX::TBlowFishContext(key.data(), key.size()), plain);
    EXPECT_EQ(Encipher(GFX::TBlowFishContext(tailChanged.data(), tailChanged.size()), plain), expected);
    EXPECT_EQ(Encipher(GFX::TBlowFishContext(key.data(), 56), plain), expected);
    EXPECT_NE(Encipher(GFX::TBlowFishContext(byte56Changed.data(), byte56Changed.size()), plain), expected);
}

TEST(BlowFishContext, RefusesAnEmptyKeyAndPartialBlocks)
{
    const uint8_t key[1] = {7};
    EXPECT_EQ(ThrownText([&] { GFX::TBlowFishContext context(key, 0); }), "Incorrect key length");

    const GFX::TBlowFishContext context(key, 1);
    std::vector<uint8_t> data(16);
    for (const size_t length : {size_t{0}, size_t{7}, size_t{9}, size_t{15}}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ThrownText([&] { context.EncipherBuffer(data.data(), length); }), "Incorrect buffer length");
        EXPECT_EQ(ThrownText([&] { context.DecipherBuffer(data.data(), length); }), "Incorrect buffer length");
    }
}

TEST(MSVCRandomGenerator, FollowsTheCRuntimeSequence)
{
    GFX::TMSVCRandomGenerator generator(1);
    // The first eight numbers that the Microsoft C runtime's rand gives after srand(1).
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (const int value : expected)
        EXPECT_EQ(generator.Next(), value);
}

TEST(MSVCGlobalBlowFish, LeavesTheCGeneratorAlone)
{
    std::srand(4711);
    const int first = std::rand();
    const int second = std::rand();

    std::srand(4711);
    const int drawnBefore = std::rand();
    {
        // Making and dropping the cipher must neither draw from std::rand nor seed it, or the next
        // number would not be the second of the sequence.
        TMSVCGlobalBlowFish cipher;
    }
    EXPECT_EQ(drawnBefore, first);
    EXPECT_EQ(std::rand(), second);
}

TEST(MSVCGlobalBlowFish, IsTheProgramWideInstanceWhileItLives)
{
    EXPECT_EQ(TAbstractGlobalBlowFish::GetSingleton(), nullptr);
    {
        TMSVCGlobalBlowFish cipher;
        EXPECT_EQ(TAbstractGlobalBlowFish::GetSingleton(), &cipher);
    }
    EXPECT_EQ(TAbstractGlobalBlowFish::GetSingleton(), nullptr);
}

TEST_F(GlobalBlowFishTest, KeepsReadingWhatEarlierBuildsWrote)
{
    // Settings and level files written by every earlier build depend on this exact result.
    EXPECT_EQ(m_cipher.EncryptString("Marrowdale"), "TH5dYYIMgCyxODVl7U0el2BY06Lej2iM");
    EXPECT_EQ(m_cipher.DecryptString("TH5dYYIMgCyxODVl7U0el2BY06Lej2iM"), "Marrowdale");
}

TEST_F(GlobalBlowFishTest, BufferLengthIsTheTextPlusItsEndMarkerPadded)
{
    struct Case
    {
        size_t textLength;
        size_t storedLength;
    };
    // The length goes to the next multiple of 8 above the text, because at least one end byte must
    // fit: 7 gives 8, but 8 gives 16. 32568 is 4071 full blocks, so it takes 4072, or 32576 bytes.
    const Case cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {32568, 32576}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLength);
        std::string text(c.textLength, 'x');
        // Runs through 0x20 to 0xFF and so avoids the zero byte, which would end the text on
        // decryption.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(0x20 + i % 0xE0);
        // Padding adds at most 8 bytes. length goes in as the room available and comes out as the
        // bytes used.
        std::vector<uint8_t> buffer(c.textLength + 8, 0xCC);
        size_t length = buffer.size();
        m_cipher.EncryptBuffer(text, buffer.data(), length);
        EXPECT_EQ(length, c.storedLength);
        EXPECT_EQ(TAbstractGlobalBlowFish::PaddedLength(c.textLength), c.storedLength);
        EXPECT_EQ(m_cipher.DecryptBuffer(buffer.data(), length), text);
    }
}

TEST_F(GlobalBlowFishTest, EncryptBufferNeedsRoomForThePaddedText)
{
    std::vector<uint8_t> buffer(16);
    // Eight characters need 16 bytes with their end marker, so 15 are one too few. A refused call
    // leaves length as it was.
    size_t length = 15;
    EXPECT_EQ(ThrownText([&] { m_cipher.EncryptBuffer("12345678", buffer.data(), length); }),
              "Incorrect buffer length");
    EXPECT_EQ(length, 15u);
}

TEST_F(GlobalBlowFishTest, DecryptBufferStopsAtTheFirstZeroByteOrTakesAll)
{
    // Enciphers with the program's key but without EncryptBuffer, so that data can be made that
    // has no end marker or has bytes after it. The explicit lengths below keep the string
    // constructor from stopping at the zero byte.
    const auto key = TMSVCGlobalBlowFish::BuildKey();
    const GFX::TBlowFishContext context(key.data(), key.size());
    struct Case
    {
        std::string plain;
        std::string text;
    };
    const Case cases[] = {
        {std::string("ABCDEFGH"), "ABCDEFGH"},
        {std::string("ABC\0EFGHIJKLMNOP", 16), "ABC"},
        {std::string("\0BCDEFGH", 8), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<uint8_t> enciphered = Encipher(context, std::vector<uint8_t>(c.plain.begin(), c.plain.end()));
        EXPECT_EQ(m_cipher.DecryptBuffer(enciphered.data(), enciphered.size()), c.text);
    }

    const uint8_t damaged[12] = {};
    EXPECT_EQ(ThrownText([&] { m_cipher.DecryptBuffer(damaged, 0); }), "Incorrect buffer length");
    EXPECT_EQ(ThrownText([&] { m_cipher.DecryptBuffer(damaged, 12); }), "Incorrect buffer length");
}

TEST_F(GlobalBlowFishTest, StringFormRoundTrips)
{
    std::string allBytes;
    // Starts at 1 because a zero byte would end the text on decryption.
    for (int i = 1; i < 256; ++i)
        allBytes += static_cast<char>(i);
    const std::string cases[] = {
        "", "a", "12345678", "Tempel der Schlange \xE4\xF6\xFC\xDF", allBytes, std::string(5000, 'q')};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        const std::string stored = m_cipher.EncryptString(text);
        EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(m_cipher.DecryptString(stored), text);
    }
}

TEST_F(GlobalBlowFishTest, SelfTestRunsWithTheProgramsCipher)
{
    EXPECT_NO_THROW(TMSVCGlobalBlowFish::RunSelfTest());
    EXPECT_EQ(TAbstractGlobalBlowFish::GetSingleton(), &m_cipher);
}

TEST(MSVCGlobalBlowFish, SelfTestRunsWithoutAProgramCipher)
{
    EXPECT_NO_THROW(TMSVCGlobalBlowFish::RunSelfTest());
    EXPECT_EQ(TAbstractGlobalBlowFish::GetSingleton(), nullptr);
}

// A cipher that does not give back what it enciphered must fail the self-test.
TEST(MSVCGlobalBlowFish, SelfTestFailsWhenTheTextDoesNotComeBack)
{
    class Forgetful : public TAbstractGlobalBlowFish
    {
    public:
        // Decryption gives a fixed text whatever goes in, and encryption sets only a length of two
        // blocks. Being alive is enough for the self-test to pick this cipher up, as nothing hands
        // it over.
        std::string DecryptBuffer(const uint8_t*, std::size_t) const override { return "BogusValue"; }
        void EncryptBuffer(std::string_view, uint8_t*, std::size_t& length) const override { length = 16; }
    };
    const Forgetful cipher;
    EXPECT_THROW(TMSVCGlobalBlowFish::RunSelfTest(), TGeneralException);
}
