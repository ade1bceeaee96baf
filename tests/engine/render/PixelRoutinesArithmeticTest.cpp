/*
 * Runs pixel routines on small rows and compares the bytes they leave with literal expected
 * values. The suite is parameterised by the index of a routine set; the fixture creates that set
 * from its own lookup tables, and each test then walks a table of cases. For a case, Row repeats a
 * pixel into buffers, setters hand the set its pixel count and parameters, the routine runs, and
 * ExpectRow or a direct loop checks the output. The setters have to come before the routine,
 * because the routines take no length. Byte 3 needs separate care, since the sets differ in
 * whether the blending and arithmetic routines write it.
 */
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/VectorCFuncsSets.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Edge values of every operation, for every routine set this processor can run. Each case is a
// single pixel; it runs as rows of several lengths made of that pixel only, so the vector sets go
// through their block loops and their tails.

using GFX::AbstractVectorCFuncsImpl;

namespace {
using Pixel = std::array<uint8_t, 4>; // blue, green, red, byte 3

// Includes lengths just below, on and just above 4, and lengths that leave a remainder after
// larger blocks: 13 is 8 + 4 + 1, and 37 is 32 + 4 + 1.
constexpr int32_t RowLengths[] = {1, 3, 4, 5, 8, 13, 16, 31, 37};

// Byte 3 of the result for the sets that leave it alone, and for those that run the formula over it.
struct Byte3
{
    int kept;
    int written;
};

// GoogleTest builds a new fixture for each test and parameter, so no set or table is shared
// between tests. Inside one test the same set serves all cases, which is why the loops set the
// count and parameters again before each call.
class PixelRoutinesArithmetic : public ::testing::TestWithParam<int32_t>
{
protected:
    // When this skips or the assertion fails, GoogleTest does not run the test body, so the bodies
    // can use m_set without a null check.
    void SetUp() override
    {
        // The check has to precede the creation and use of the set: running instructions the
        // processor lacks would end the whole test program instead of skipping one parameter.
        if (!GFX::IsVectorCFuncsSetRunnable(GetParam()))
            GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(GetParam());
        m_set = GFX::CreateVectorCFuncsSet(GetParam(), m_tables.clamp.data(), m_tables.attenuation.data());
        ASSERT_NE(m_set, nullptr);
    }

    // Picks the byte 3 expectation for the set under test. With white blended over zero at mask
    // 255, a set that runs the formula over byte 3 must give 254, and one that leaves it alone
    // must still show 0.
    int ExpectedByte3(const Byte3& byte3) const
    {
        return GFX::VectorCFuncsSetWritesByte3(GetParam()) ? byte3.written : byte3.kept;
    }

    // Builds length copies of p, four bytes each. Since all pixels are equal, one expected pixel
    // describes the whole result, whichever loop of the routine handled it.
    static std::vector<uint8_t> Row(const Pixel& p, int32_t length)
    {
        std::vector<uint8_t> row;
        for (int32_t i = 0; i < length; ++i)
            row.insert(row.end(), p.begin(), p.end());
        return row;
    }

    // Compares every pixel with the first three bytes of colour and with byte3. The fourth element
    // of colour is not looked at, so a case may list three values and leave it zero. The row size
    // must be a multiple of 4; an empty row passes without a comparison.
    static void ExpectRow(const std::vector<uint8_t>& row, const Pixel& colour, int byte3)
    {
        for (std::size_t i = 0; i < row.size(); i += 4) {
            // Names the pixel in a failure message, which tells whether the start of the row or
            // its tail went wrong.
            SCOPED_TRACE("pixel " + std::to_string(i / 4));
            EXPECT_EQ(row[i + 0], colour[0]);
            EXPECT_EQ(row[i + 1], colour[1]);
            EXPECT_EQ(row[i + 2], colour[2]);
            EXPECT_EQ(row[i + 3], byte3);
        }
    }

    // Declared before m_set so that it is destroyed after it: the set is created with raw pointers
    // into these tables, and swapping the two members would let the tables go first.
    GFX::TPixelLookupTables m_tables;
    std::unique_ptr<AbstractVectorCFuncsImpl> m_set;
};

// The result becomes part of the test name, so GoogleTest needs each set name to be unique,
// non-empty and made of letters, digits and underscores only.
std::string SetName(const ::testing::TestParamInfo<int32_t>& info)
{
    return GFX::GetVectorCFuncsSetName(info.param);
}

TEST_P(PixelRoutinesArithmetic, WeightedBlends)
{
    enum class Op
    {
        Masked,
        MaskedOpacity,
        Constant,
    };
    struct Case
    {
        const char* what;
        Op op;
        Pixel source;
        Pixel destination;
        // Filled into a mask of one byte per pixel for the two masked operations, and passed
        // directly as the alpha for Constant.
        uint8_t weight; // mask byte or alpha
        // Matters to MaskedOpacity only. The expected results treat it as limited to 0..256, where
        // 256 means the full mask, so 300 acts as 256 and -5 as 0.
        int32_t opacity;
        Pixel expected;
        Byte3 byte3;
    };
    // The results follow (source * w + destination * (256 - w)) >> 8. Since w stops at 255, white
    // over black gives 65025 >> 8 = 254. The shift rounds down in both directions: at w = 1, 0
    // rises towards 255 by 255 >> 8 = 0, while 255 falls towards 0 to 65025 >> 8 = 254. Truncating
    // a negative difference towards zero would instead leave 1 unchanged when black is blended in
    // at 128.
    const Case cases[] = {
        {"mask 0 keeps the destination",
         Op::Masked,
         {255, 255, 255, 255},
         {10, 20, 30, 40},
         0,
         0,
         {10, 20, 30},
         {40, 40}},
        {"mask 255 gives 254, not 255",
         Op::Masked,
         {255, 255, 255, 255},
         {0, 0, 0, 0},
         255,
         0,
         {254, 254, 254},
         {0, 254}},
        {"mask 255 darkens to 0", Op::Masked, {0, 0, 0, 0}, {255, 255, 255, 255}, 255, 0, {0, 0, 0}, {255, 0}},
        {"the shift rounds down", Op::Masked, {0, 0, 0, 0}, {1, 1, 1, 1}, 128, 0, {0, 0, 0}, {1, 0}},
        {"mask 128", Op::Masked, {200, 0, 255, 7}, {100, 255, 0, 9}, 128, 0, {150, 127, 127}, {9, 8}},
        {"mask 1 upward adds nothing", Op::Masked, {255, 255, 255, 255}, {0, 0, 0, 0}, 1, 0, {0, 0, 0}, {0, 0}},
        {"mask 1 downward takes one",
         Op::Masked,
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         1,
         0,
         {254, 254, 254},
         {255, 254}},
        {"opacity 256 is the plain mask",
         Op::MaskedOpacity,
         {255, 255, 255, 255},
         {0, 0, 0, 0},
         255,
         256,
         {254, 254, 254},
         {0, 254}},
        {"opacity 256, mask 128", Op::MaskedOpacity, {0, 0, 0, 0}, {1, 1, 1, 1}, 128, 256, {0, 0, 0}, {1, 0}},
        {"opacity 0 changes nothing", Op::MaskedOpacity, {255, 255, 255, 255}, {3, 4, 5, 6}, 255, 0, {3, 4, 5}, {6, 6}},
        {"opacity 128 halves the mask",
         Op::MaskedOpacity,
         {200, 200, 200, 200},
         {100, 100, 100, 100},
         255,
         128,
         {149, 149, 149},
         {100, 149}},
        {"opacity above 256 counts as 256",
         Op::MaskedOpacity,
         {255, 255, 255, 255},
         {0, 0, 0, 0},
         255,
         300,
         {254, 254, 254},
         {0, 254}},
        {"negative opacity counts as 0",
         Op::MaskedOpacity,
         {255, 255, 255, 255},
         {3, 4, 5, 6},
         255,
         -5,
         {3, 4, 5},
         {6, 6}},
        {"alpha 0 keeps the destination",
         Op::Constant,
         {255, 255, 255, 255},
         {10, 20, 30, 40},
         0,
         0,
         {10, 20, 30},
         {40, 40}},
        {"alpha 255 gives 254", Op::Constant, {255, 255, 255, 255}, {0, 0, 0, 0}, 255, 0, {254, 254, 254}, {0, 254}},
        {"alpha 128 rounds down", Op::Constant, {0, 0, 0, 0}, {1, 1, 1, 1}, 128, 0, {0, 0, 0}, {1, 0}},
        {"alpha 128", Op::Constant, {200, 0, 255, 7}, {100, 255, 0, 9}, 128, 0, {150, 127, 127}, {9, 8}},
    };
    for (const Case& c : cases) {
        for (const int32_t length : RowLengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            const std::vector<uint8_t> source = Row(c.source, length);
            // Made anew for each length because the blend reads and overwrites this row; reusing
            // it would blend onto the previous result.
            std::vector<uint8_t> destination = Row(c.destination, length);
            const std::vector<uint8_t> mask(length, c.weight);
            m_set->SetPixelCount(length);
            // Set for all three operations, although the Masked and Constant cases carry opacity 0
            // and still expect a full blend. They thereby also require BlendMasked and
            // BlendConstant to disregard the opacity.
            m_set->SetOpacity(c.opacity);
            switch (c.op) {
            case Op::Masked:
                m_set->BlendMasked(source.data(), destination.data(), mask.data());
                break;
            case Op::MaskedOpacity:
                m_set->BlendMaskedOpacity(source.data(), destination.data(), mask.data());
                break;
            case Op::Constant:
                m_set->BlendConstant(source.data(), destination.data(), c.weight);
                break;
            }
            ExpectRow(destination, c.expected, ExpectedByte3(c.byte3));
        }
    }
}

TEST_P(PixelRoutinesArithmetic, AddingAndMultiplying)
{
    enum class Op
    {
        // Sums stop at 255 rather than wrapping: 200 + 100 = 300 must give 255, not 44.
        AddSaturated,
        // The source is scaled first, (source * factor) >> 8, and then added with saturation. At
        // factor 128, 255 becomes 127, and 127 + 200 is held at 255, while a source of 1 becomes 0
        // and adds nothing.
        AddSaturatedScaled,
        // Computes (source * destination) >> 8, so 128 * 200 = 25600 gives 100 and white times
        // white gives 254. Multiplying by 255 is therefore not neutral.
        Multiply,
        // The sum of the light's blue, green and red picks the attenuation; its byte 3 does not
        // count. Grey light 10 sums to 30, so 200 becomes (200 * 227) >> 8 = 177, plus 10 is 187.
        // Blue light 255 takes 174: 100 drops to 67 in each channel, and then blue saturates at
        // 255. Byte 3 of the destination is expected unchanged from every set, so both Byte3
        // values agree.
        AddLight,
    };
    struct Case
    {
        const char* what;
        Op op;
        Pixel source;
        Pixel destination;
        // Used by AddSaturatedScaled only; the other operations take no factor and list 0.
        uint8_t factor;
        Pixel expected;
        Byte3 byte3;
    };
    // attenuation[30] = 227, [255] = 174, [765] = 114.
    const Case cases[] = {
        {"200 + 100 saturates", Op::AddSaturated, {200, 100, 0, 200}, {100, 100, 0, 100}, 0, {255, 200, 0}, {100, 255}},
        {"saturation edge", Op::AddSaturated, {255, 1, 254, 0}, {0, 254, 1, 7}, 0, {255, 255, 255}, {7, 7}},
        {"factor 0 adds nothing", Op::AddSaturatedScaled, {255, 255, 255, 255}, {1, 2, 3, 4}, 0, {1, 2, 3}, {4, 4}},
        {"factor 255 of 255 is 254",
         Op::AddSaturatedScaled,
         {255, 255, 255, 255},
         {0, 1, 2, 0},
         255,
         {254, 255, 255},
         {0, 254}},
        {"factor 128", Op::AddSaturatedScaled, {200, 1, 255, 200}, {100, 0, 200, 100}, 128, {200, 0, 255}, {100, 200}},
        {"255 times 255 is 254", Op::Multiply, {255, 255, 0, 255}, {255, 1, 255, 255}, 0, {254, 0, 0}, {255, 254}},
        {"128 times 200", Op::Multiply, {128, 200, 255, 128}, {200, 128, 1, 200}, 0, {100, 100, 0}, {200, 100}},
        {"a black light changes nothing", Op::AddLight, {0, 0, 0, 77}, {1, 2, 3, 4}, 0, {1, 2, 3}, {4, 4}},
        {"grey light 10 darkens by 227/256",
         Op::AddLight,
         {10, 10, 10, 99},
         {200, 100, 0, 50},
         0,
         {187, 98, 10},
         {50, 50}},
        {"white light saturates", Op::AddLight, {255, 255, 255, 0}, {255, 255, 255, 9}, 0, {255, 255, 255}, {9, 9}},
        {"blue light", Op::AddLight, {255, 0, 0, 255}, {100, 100, 100, 0}, 0, {255, 67, 67}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const int32_t length : RowLengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            const std::vector<uint8_t> source = Row(c.source, length);
            std::vector<uint8_t> destination = Row(c.destination, length);
            m_set->SetPixelCount(length);
            switch (c.op) {
            case Op::AddSaturated:
                m_set->AddSaturated(source.data(), destination.data());
                break;
            case Op::AddSaturatedScaled:
                m_set->AddSaturatedScaled(source.data(), destination.data(), c.factor);
                break;
            case Op::Multiply:
                m_set->Multiply(source.data(), destination.data());
                break;
            case Op::AddLight:
                m_set->AddLight(source.data(), destination.data());
                break;
            }
            ExpectRow(destination, c.expected, ExpectedByte3(c.byte3));
        }
    }
}

TEST_P(PixelRoutinesArithmetic, GreyBlends)
{
    struct Case
    {
        const char* what;
        bool overGrey; // BlendOverGrey, else BlendGreyInto
        Pixel source;
        // BlendOverGrey must not let these values through to its result; BlendGreyInto blends onto
        // them.
        Pixel destination;
        uint8_t alpha;
        uint8_t grey;
        Pixel expected;
        // For BlendOverGrey the kept value is the grey, not the old destination byte: the first
        // case starts with 33 in byte 3 and expects 100 from the sets that do not blend it. For
        // BlendGreyInto it is the old destination byte.
        Byte3 byte3;
    };
    // Both routines weight by alpha and 256 - alpha and shift down by 8; they differ in which side
    // is the grey. Source 200 over grey 100 at alpha 128 gives (25600 + 12800) >> 8 = 150. Black
    // into 200 at alpha 100 leaves (200 * 156) >> 8 = 121.
    const Case cases[] = {
        {"over grey ignores the destination",
         true,
         {200, 0, 100, 50},
         {33, 33, 33, 33},
         128,
         100,
         {150, 50, 100},
         {100, 75}},
        {"over grey at alpha 0 is the grey", true, {200, 0, 100, 50}, {1, 2, 3, 4}, 0, 90, {90, 90, 90}, {90, 90}},
        {"over black at alpha 255", true, {255, 255, 255, 255}, {1, 2, 3, 4}, 255, 0, {254, 254, 254}, {0, 254}},
        {"white into black", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 255, 255, {254, 254, 254}, {0, 254}},
        {"alpha 0 keeps the destination", false, {0, 0, 0, 0}, {5, 6, 7, 8}, 0, 255, {5, 6, 7}, {8, 8}},
        {"black into 1 rounds down", false, {0, 0, 0, 0}, {1, 1, 1, 1}, 128, 0, {0, 0, 0}, {1, 0}},
        {"over black scales the colour", true, {200, 100, 7, 50}, {1, 2, 3, 4}, 128, 0, {100, 50, 3}, {0, 25}},
        {"black into scales the colour", false, {0, 0, 0, 0}, {200, 100, 7, 50}, 100, 0, {121, 60, 4}, {50, 30}},
    };
    for (const Case& c : cases) {
        for (const int32_t length : RowLengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            const std::vector<uint8_t> source = Row(c.source, length);
            std::vector<uint8_t> destination = Row(c.destination, length);
            m_set->SetPixelCount(length);
            if (c.overGrey)
                m_set->BlendOverGrey(source.data(), destination.data(), c.alpha, c.grey);
            else
                m_set->BlendGreyInto(c.grey, destination.data(), c.alpha);
            ExpectRow(destination, c.expected, ExpectedByte3(c.byte3));
        }
    }
}

TEST_P(PixelRoutinesArithmetic, LerpAndCrossFade)
{
    struct Case
    {
        const char* what;
        bool crossFade; // CrossFadeMasked into the destination, else Lerp over it
        Pixel a;
        Pixel b;
        // Lerp replaces the colour here, so its cases use 7 only to show whether byte 3 was left
        // alone. CrossFadeMasked blends onto it.
        Pixel destination;
        // Read by CrossFadeMasked only; Lerp takes no masks, and its cases list 0 for both.
        uint8_t maskA;
        uint8_t maskB;
        // The weight of a, out of 256, with b getting the rest. As the cases show, 0 yields b
        // exactly, 256 yields a exactly, and 999 counts as 256.
        int32_t opacity;
        Pixel expected;
        Byte3 byte3;
    };
    // Lerp gives (a * opacity + b * (256 - opacity)) >> 8: for 10 and 250 at 202 that is 15520 >>
    // 8 = 60. The cross-fade mixes colours and masks separately before blending. In "half of
    // each", the colours 255 and 0 mix to 127, the masks 200 and 100 to 150, and (127 * 150) >> 8
    // = 74. Weighting each source by its own mask would give 99 instead.
    const Case cases[] = {
        {"opacity 256 is all of a",
         false,
         {10, 250, 0, 1},
         {250, 10, 255, 2},
         {7, 7, 7, 7},
         0,
         0,
         256,
         {10, 250, 0},
         {7, 1}},
        {"opacity 0 is all of b",
         false,
         {10, 250, 0, 1},
         {250, 10, 255, 2},
         {7, 7, 7, 7},
         0,
         0,
         0,
         {250, 10, 255},
         {7, 2}},
        {"opacity 128 rounds down",
         false,
         {255, 0, 1, 255},
         {0, 255, 0, 0},
         {7, 7, 7, 7},
         0,
         0,
         128,
         {127, 127, 0},
         {7, 127}},
        {"opacity 202", false, {10, 0, 0, 0}, {250, 0, 0, 0}, {7, 7, 7, 7}, 0, 0, 202, {60, 0, 0}, {7, 0}},
        {"opacity above 256 counts as 256",
         false,
         {10, 250, 0, 1},
         {250, 10, 255, 2},
         {7, 7, 7, 7},
         0,
         0,
         999,
         {10, 250, 0},
         {7, 1}},
        {"both masks 0 change nothing",
         true,
         {255, 255, 255, 255},
         {255, 255, 255, 255},
         {1, 2, 3, 4},
         0,
         0,
         128,
         {1, 2, 3},
         {4, 4}},
        {"all of a through its mask",
         true,
         {255, 255, 255, 255},
         {9, 9, 9, 9},
         {0, 0, 0, 0},
         255,
         0,
         256,
         {254, 254, 254},
         {0, 254}},
        {"all of b through its mask",
         true,
         {9, 9, 9, 9},
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         0,
         255,
         0,
         {0, 0, 0},
         {255, 0}},
        {"half of each", true, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, 200, 100, 128, {74, 74, 74}, {0, 74}},
    };
    for (const Case& c : cases) {
        for (const int32_t length : RowLengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            const std::vector<uint8_t> a = Row(c.a, length);
            const std::vector<uint8_t> b = Row(c.b, length);
            std::vector<uint8_t> destination = Row(c.destination, length);
            // One mask byte per pixel, not per channel, so the masks are a quarter of the size of
            // the pixel rows.
            const std::vector<uint8_t> maskA(length, c.maskA);
            const std::vector<uint8_t> maskB(length, c.maskB);
            m_set->SetPixelCount(length);
            m_set->SetOpacity(c.opacity);
            if (c.crossFade)
                m_set->CrossFadeMasked(a.data(), b.data(), destination.data(), maskA.data(), maskB.data());
            else
                m_set->Lerp(a.data(), b.data(), destination.data());
            ExpectRow(destination, c.expected, ExpectedByte3(c.byte3));
        }
    }
}

TEST_P(PixelRoutinesArithmetic, SixteenBitPixels)
{
    struct Case
    {
        const char* what;
        Pixel source;
        // Red takes the top five bits, green the middle six, blue the low five, each cut down by a
        // shift without rounding. A channel value of 8 becomes 1 in red and blue but 2 in green,
        // which gives 0x0841.
        uint16_t as565;
        // Five bits per channel with the top bit clear, so white is 0x7FFF. Green loses three bits
        // here, not two, and 8 becomes 1 in all channels: 0x0421.
        uint16_t as555;
    };
    const Case cases[] = {
        {"white", {255, 255, 255, 0}, 0xFFFF, 0x7FFF},
        {"black, byte 3 ignored", {0, 0, 0, 255}, 0x0000, 0x0000},
        {"lowest bit of each channel", {8, 8, 8, 0}, 0x0841, 0x0421},
        {"bits below the channel width are dropped", {7, 3, 7, 0}, 0x0000, 0x0000},
        {"red only", {0, 0, 255, 0}, 0xF800, 0x7C00},
        {"green only", {0, 255, 0, 0}, 0x07E0, 0x03E0},
        {"blue only", {255, 0, 0, 0}, 0x001F, 0x001F},
    };
    for (const Case& c : cases) {
        // Lengths one below, on and one above multiples of 8, where a loop over blocks of eight
        // pixels would hand over to its tail.
        for (const int32_t length : {1, 7, 8, 9, 15, 16, 17, 33}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            const std::vector<uint8_t> source = Row(c.source, length);
            // One extra element holds a marker behind the span. None of the expected pixel values
            // equals 0x1234, so a conversion that runs one pixel too far shows up there.
            std::vector<uint16_t> out565(length + 1, 0x1234);
            std::vector<uint16_t> out555(length + 1, 0x1234);
            m_set->SetPixelCount(length);
            m_set->ConvertTo565(source.data(), out565.data());
            m_set->ConvertTo555(source.data(), out555.data());
            for (int32_t i = 0; i < length; ++i) {
                EXPECT_EQ(out565[i], c.as565);
                EXPECT_EQ(out555[i], c.as555);
            }
            EXPECT_EQ(out565[length], 0x1234) << "written past the span";
            EXPECT_EQ(out555[length], 0x1234) << "written past the span";
        }
    }

    struct BlendCase
    {
        const char* what;
        uint16_t source;
        uint16_t destination;
        uint8_t mask;
        uint16_t expected;
    };
    // Each field is blended at its own width with weights mask and 256 - mask. White over black at
    // 255 gives 30, 62 and 30 from 31, 63 and 31, which packs to 0xF7DE. Halving 0x0841 leaves
    // only green, 2 to 1, hence 0x0020. White over itself stays 0xFFFF only if both products are
    // added before the shift; shifting them separately would turn 31 into 30.
    const BlendCase blends[] = {
        {"mask 0 keeps the destination", 0xFFFF, 0x1234, 0, 0x1234},
        {"white over black at 255", 0xFFFF, 0x0000, 255, 0xF7DE},
        {"black into the lowest bits at 128", 0x0000, 0x0841, 128, 0x0020},
        {"a pixel over itself stays", 0xFFFF, 0xFFFF, 255, 0xFFFF},
    };
    for (const BlendCase& c : blends) {
        SCOPED_TRACE(c.what);
        const std::vector<uint16_t> source(5, c.source);
        std::vector<uint16_t> destination(5, c.destination);
        const std::vector<uint8_t> mask(5, c.mask);
        m_set->SetPixelCount(5);
        m_set->BlendMasked565(source.data(), destination.data(), mask.data());
        for (const uint16_t d : destination)
            EXPECT_EQ(d, c.expected);
    }
}

TEST_P(PixelRoutinesArithmetic, CopyFillAndConvertTo24WriteExactlyTheSpan)
{
    for (const int32_t length : {1, 2, 5, 9, 31}) {
        SCOPED_TRACE(std::to_string(length) + " pixels");
        std::vector<uint8_t> source(4 * length + 4);
        // The step of 7 makes all bytes of the source differ, since the longest buffer has 128
        // bytes and the values repeat only after 256. A byte copied from the wrong place is
        // therefore noticed.
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i * 7 + 1);
        m_set->SetPixelCount(length);

        // One spare pixel of 0xEE follows the span. The source byte at that position differs from
        // 0xEE for every length used, so copying one pixel too many changes the marker.
        std::vector<uint8_t> copied(4 * length + 4, 0xEE);
        m_set->Copy(source.data(), copied.data());
        EXPECT_TRUE(std::equal(source.begin(), source.begin() + 4 * length, copied.begin()));
        EXPECT_EQ(copied[4 * length], 0xEE);

        std::vector<uint8_t> filled(4 * length + 4, 0xEE);
        // Fill has to write all four bytes of a pixel in every set, byte 3 included, so the loop
        // below compares plain bytes and does not ask ExpectedByte3.
        m_set->Fill(128, filled.data());
        for (int32_t i = 0; i < 4 * length; ++i)
            EXPECT_EQ(filled[i], 128) << "byte " << i;
        EXPECT_EQ(filled[4 * length], 0xEE);

        // Output pixels are three bytes wide, so the marker begins at 3 * length. Storing four
        // bytes for the last pixel would overwrite it.
        std::vector<uint8_t> packed(3 * length + 3, 0xEE);
        m_set->ConvertTo24(source.data(), packed.data());
        // Bytes 0 to 2 of each pixel keep their order and byte 3 is dropped, so source pixel i
        // moves from offset 4 * i to 3 * i.
        for (int32_t i = 0; i < length; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(packed[3 * i + c], source[4 * i + c]);
        EXPECT_EQ(packed[3 * length], 0xEE);
    }
}

TEST_P(PixelRoutinesArithmetic, AddPerChannelClampsEachChannel)
{
    struct Case
    {
        const char* what;
        // The offsets are listed red, green, blue, as SetChannelOffsets takes them, while Pixel
        // starts with blue. An offset of -300, 0, 300 thus affects bytes 2, 1 and 0 in that order.
        int32_t red;
        int32_t green;
        int32_t blue;
        Pixel pixel;
        Pixel expected;
    };
    // Each sum is held within 0..255: red 200 - 300 gives 0, and blue 17 + 300 gives 255. The huge
    // offsets are the limits of int32_t, where a plain 32-bit sum such as 3 + 2147483647 would
    // overflow. The lower limit is written as a subtraction because 2147483648 does not fit an
    // int.
    const Case cases[] = {
        {"-300, 0, 300 gives red 0 and blue 255", -300, 0, 300, {17, 99, 200, 5}, {255, 99, 0, 5}},
        {"the same for any pixel", -300, 0, 300, {0, 0, 255, 255}, {255, 0, 0, 255}},
        {"limits", 10, -10, 0, {250, 5, 250, 1}, {250, 0, 255, 1}},
        {"huge offsets cannot overflow", 2147483647, -2147483647 - 1, 0, {1, 2, 3, 4}, {1, 0, 255, 4}},
        {"zero offsets", 0, 0, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        for (const int32_t length : RowLengths) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " pixels");
            std::vector<uint8_t> pixels = Row(c.pixel, length);
            m_set->SetPixelCount(length);
            m_set->SetChannelOffsets(c.red, c.green, c.blue);
            m_set->AddPerChannel(pixels.data());
            // Byte 3 has no offset and must come back as it was from every set, so a single
            // expected value is enough.
            ExpectRow(pixels, c.expected, c.expected[3]);
        }
    }
}

TEST_P(PixelRoutinesArithmetic, AdjustHsv)
{
    // Every grey comes back unchanged without parameters, and stays grey under a hue shift.
    for (const uint8_t hueShift : {uint8_t{0}, uint8_t{90}, uint8_t{255}}) {
        std::vector<uint8_t> greys;
        // Byte 3 runs opposite to the grey level, so it differs from the colour bytes in each
        // pixel and a mix-up between them cannot pass.
        for (int v = 0; v < 256; ++v)
            greys.insert(greys.end(), {uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(255 - v)});
        m_set->SetPixelCount(256);
        // A grey has no saturation, so its hue has no influence on the colour; that is why the
        // same expectation holds for all three shifts.
        m_set->SetHueShift(hueShift);
        m_set->SetSaturationDelta(0.0f);
        m_set->SetValueDelta(0.0f);
        m_set->AdjustHSV(greys.data());
        for (int v = 0; v < 256; ++v) {
            SCOPED_TRACE("grey " + std::to_string(v) + ", hue shift " + std::to_string(hueShift));
            EXPECT_EQ(greys[4 * v + 0], v);
            EXPECT_EQ(greys[4 * v + 1], v);
            EXPECT_EQ(greys[4 * v + 2], v);
            EXPECT_EQ(greys[4 * v + 3], 255 - v);
        }
    }

    struct Case
    {
        const char* what;
        // Acts in degrees: 60 takes red to yellow and 120 takes it to green. Blue sits at 240, so
        // adding 120 reaches 360 and has to wrap round to red.
        uint8_t hueShift;
        // Added to a saturation of 0..1, with the sum clamped to that range: -1 and -5 both end at
        // 0, which leaves a grey at the level of the largest channel.
        float saturationDelta;
        // Added to the value on a 0..1 scale and clamped in the same way. A red of 1 is about
        // 0.004; adding 3 is held at 1, which gives 255.
        float valueDelta;
        Pixel pixel;
        Pixel expected;
    };
    // In the last case a grey has no hue of its own and is treated as hue 0, which is red. Raising
    // its saturation to 1 keeps the largest channel at 51 and takes blue and green to 0.
    const Case cases[] = {
        {"pure red unchanged", 0, 0.0f, 0.0f, {0, 0, 255, 7}, {0, 0, 255, 7}},
        {"red shifted by 60 is yellow", 60, 0.0f, 0.0f, {0, 0, 255, 7}, {0, 255, 255, 7}},
        {"red shifted by 120 is green", 120, 0.0f, 0.0f, {0, 0, 255, 7}, {0, 255, 0, 7}},
        {"green shifted by 120 is blue", 120, 0.0f, 0.0f, {0, 255, 0, 7}, {255, 0, 0, 7}},
        {"blue shifted by 120 wraps to red", 120, 0.0f, 0.0f, {255, 0, 0, 7}, {0, 0, 255, 7}},
        {"no saturation is grey at the value", 0, -1.0f, 0.0f, {0, 0, 255, 7}, {255, 255, 255, 7}},
        {"saturation below 0 is clamped", 0, -5.0f, 0.0f, {0, 128, 255, 7}, {255, 255, 255, 7}},
        {"no value is black", 0, 0.0f, -1.0f, {30, 60, 90, 7}, {0, 0, 0, 7}},
        {"value above 1 is clamped", 0, 0.0f, 3.0f, {0, 0, 1, 7}, {0, 0, 255, 7}},
        {"full saturation of a dark grey", 0, 1.0f, 0.0f, {51, 51, 51, 7}, {0, 0, 51, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> pixels = Row(c.pixel, 9);
        m_set->SetPixelCount(9);
        m_set->SetHueShift(c.hueShift);
        m_set->SetSaturationDelta(c.saturationDelta);
        m_set->SetValueDelta(c.valueDelta);
        m_set->AdjustHSV(pixels.data());
        ExpectRow(pixels, c.expected, c.expected[3]);
    }
}

TEST_P(PixelRoutinesArithmetic, ZeroPixelsChangeNothing)
{
    // Room for 16 pixels in each byte buffer, matching the 16 masks and 16 words.
    std::vector<uint8_t> a(64, 200);
    std::vector<uint8_t> b(64, 100);
    std::vector<uint8_t> d(64, 50);
    std::vector<uint16_t> words(16, 0x5555);
    const std::vector<uint8_t> masks(16, 255);
    // Taken before any call. Each routine below writes to d or to words, so the two comparisons at
    // the end cover all of them.
    const std::vector<uint8_t> dBefore = d;
    m_set->SetPixelCount(0);
    // The parameters are chosen to have an effect, so that an unchanged buffer means something: an
    // offset of 100, for instance, would turn a 50 in d into 150 if a pixel were processed.
    m_set->SetOpacity(128);
    m_set->SetChannelOffsets(100, 100, 100);
    m_set->SetHueShift(90);
    m_set->SetSaturationDelta(0.5f);
    m_set->SetValueDelta(0.5f);
    m_set->BlendMasked(a.data(), d.data(), masks.data());
    m_set->BlendMaskedOpacity(a.data(), d.data(), masks.data());
    // Source and destination are the two halves of the same vector, eight words each.
    m_set->BlendMasked565(words.data(), words.data() + 8, masks.data());
    m_set->BlendConstant(a.data(), d.data(), 128);
    m_set->BlendOverGrey(a.data(), d.data(), 128, 9);
    m_set->BlendGreyInto(9, d.data(), 128);
    m_set->AddLight(a.data(), d.data());
    m_set->CrossFadeMasked(a.data(), b.data(), d.data(), masks.data(), masks.data());
    m_set->Lerp(a.data(), b.data(), d.data());
    m_set->Copy(a.data(), d.data());
    m_set->AddSaturatedScaled(a.data(), d.data(), 100);
    m_set->AddSaturated(a.data(), d.data());
    m_set->Multiply(a.data(), d.data());
    m_set->ConvertTo24(a.data(), d.data());
    m_set->ConvertTo565(a.data(), words.data());
    m_set->ConvertTo555(a.data(), words.data());
    m_set->Fill(1, d.data());
    m_set->AdjustHSV(d.data());
    m_set->AddPerChannel(d.data());
    EXPECT_EQ(d, dBefore);
    EXPECT_EQ(words, std::vector<uint16_t>(16, 0x5555));
}

// Range excludes its end, so the indices run from 0 to VectorCFuncsSetCount - 1. A set added
// within that count gets all these tests without a change here.
INSTANTIATE_TEST_SUITE_P(EverySet, PixelRoutinesArithmetic, ::testing::Range(0, GFX::VectorCFuncsSetCount), SetName);

} // namespace
