/*
 * Checks a compressor by packing data and unpacking it again, by capping the unpacked size and by
 * feeding it damaged streams. Each test builds its own compressor as a local, which also registers
 * it as the singleton until the scope ends. The error tests share a helper that turns the expected
 * exception into its message text, so they can compare wording.
 */
#include "engine/datafiles/Compressor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/foundation/Exceptions.h"

using GFX::TGlobalCompressor;

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Returns the message of the ParseException. If nothing is thrown it records a failure and returns
// an empty string, so the caller's search for a text in it fails too; other exception types pass
// through to the test.
std::string ExpectParseError(const TGlobalCompressor& compressor, const std::string& data, std::size_t maxSize)
{
    try {
        compressor.Uncompress(data, maxSize);
    } catch (const ParseException& error) {
        return error.GetMessage();
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(Compressor, IsTheSingleton)
{
    // Holds only while no compressor from elsewhere in the test program is still alive.
    EXPECT_EQ(TGlobalCompressor::GetSingleton(), nullptr);
    {
        const TGlobalCompressor compressor;
        EXPECT_EQ(TGlobalCompressor::GetSingleton(), &compressor);
    }
    EXPECT_EQ(TGlobalCompressor::GetSingleton(), nullptr);
}

TEST(Compressor, RoundTrips)
{
    struct Case
    {
        const char* label;
        std::string data;
    };
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "row " + std::to_string(i % 37) + ": 0 1 1 0 1\n";
    // The string with zero bytes needs its length of 6, or it would end at the first zero.
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"zero bytes inside", std::string("a\0b\0\0c", 6)},
        {"text", text},
        {"1 MB of random bytes", RandomBytes(1 << 20, 7)},
        // Uncompresses to far more than six times its compressed size: the buffer grows.
        {"4 MB of zeros", std::string(4 << 20, '\0')},
    };
    const TGlobalCompressor compressor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string compressed = compressor.Compress(c.data);
        // Stops here on empty output, since the header bytes are read below.
        ASSERT_FALSE(compressed.empty());
        // Even empty input may take 50 bytes, for header, checksum and block overhead.
        EXPECT_LE(compressed.size(), c.data.size() + c.data.size() / 100 + 50);
        // A zlib stream: deflate, 32K window, default level; the check bits make the header a multiple of 31.
        EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
        // For example, 0x78 0x9C is 30876, which is 31 × 996.
        EXPECT_EQ(((static_cast<unsigned char>(compressed[0]) << 8) | static_cast<unsigned char>(compressed[1])) % 31,
                  0);
        EXPECT_EQ(compressor.Uncompress(compressed), c.data);
    }
}

TEST(Compressor, LimitOnTheUncompressedSize)
{
    const TGlobalCompressor compressor;
    const std::string data(100000, 'z');
    const std::string compressed = compressor.Compress(data);
    // Exactly at the limit is still fine; one byte less is not.
    EXPECT_EQ(compressor.Uncompress(compressed, data.size()), data);
    EXPECT_NE(ExpectParseError(compressor, compressed, data.size() - 1).find("more than 99999 bytes"),
              std::string::npos);
    EXPECT_EQ(compressor.Uncompress(compressor.Compress(""), 0), "");
}

TEST(Compressor, DamagedDataGivesAClearError)
{
    const TGlobalCompressor compressor;
    // The random half hardly shrinks, so the stream is long enough for the offsets damaged below.
    const std::string data = RandomBytes(5000, 3) + std::string(5000, 'q');
    const std::string good = compressor.Compress(data);
    std::string badChecksum = good;
    // The stream ends in its checksum, so the packed data itself stays intact.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x55);
    std::string badHeader = good;
    // The low four bits name the method: 2 here, where deflate is 8.
    badHeader[0] = 0x12;
    std::string badBody = good;
    for (std::size_t i = 20; i < 60; ++i)
        badBody[i] = static_cast<char>(0xFF);

    struct Case
    {
        const char* label;
        std::string data;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"truncated", good.substr(0, good.size() / 2), "incomplete"},
        {"header only", good.substr(0, 2), "incomplete"},
        {"wrong checksum", badChecksum, "damaged"},
        {"wrong header", badHeader, "damaged"},
        {"damaged body", badBody, "damaged"},
        {"not compressed at all", "plain text, never compressed", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string message =
            ExpectParseError(compressor, c.data, TGlobalCompressor::kDefaultMaxUncompressedSize);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(message.rfind("Uncompress: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(Compressor, BytesAfterTheStreamAreIgnored)
{
    const TGlobalCompressor compressor;
    EXPECT_EQ(compressor.Uncompress(compressor.Compress("level") + std::string(7, '\0')), "level");
}

TEST(Compressor, SelfTest)
{
    const TGlobalCompressor compressor;
    EXPECT_NO_THROW(compressor.RunSelfTest());
}

} // namespace
