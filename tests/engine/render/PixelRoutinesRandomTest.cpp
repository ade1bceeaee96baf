#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/VectorCFuncsSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Every set against the reference on random rows of every length from 0 to 67 and one long row,
// starting at unaligned addresses. The vector sets must give exactly the reference's bytes; the
// scalar sets named after old processors must agree on the colour bytes.

using GFX::AbstractVectorCFuncsImpl;

namespace {
constexpr int32_t LongRow = 4099;
constexpr int32_t Slack = 16; // pixels of untouched memory after each span

// The inputs of one call: three 32-bit rows, two masks and the parameters, all random.
struct Inputs
{
    std::vector<uint8_t> a, b, c;
    std::vector<uint8_t> maskA, maskB;
    int32_t opacity = 0;
    uint8_t alpha = 0;
    uint8_t grey = 0;
    int32_t red = 0, green = 0, blue = 0;
    uint8_t hueShift = 0;
    float saturationDelta = 0.0f, valueDelta = 0.0f;
    int32_t start = 0; // first pixel of the span inside the rows
};

uint8_t MaskByte(std::mt19937& random)
{
    // Plenty of 0 and 255, as in real alpha images, so the shortcuts for empty runs get used.
    switch (random() % 4) {
    case 0:
        return 0;
    case 1:
        return 255;
    default:
        return static_cast<uint8_t>(random());
    }
}

Inputs MakeInputs(std::mt19937& random, int32_t count)
{
    Inputs in;
    in.start = static_cast<int32_t>(random() % 9);
    const std::size_t pixels = std::size_t(in.start + count + Slack);
    for (auto* row : {&in.a, &in.b, &in.c}) {
        row->resize(4 * pixels);
        for (auto& byte : *row)
            byte = static_cast<uint8_t>(random());
    }
    for (auto* mask : {&in.maskA, &in.maskB}) {
        mask->resize(pixels);
        for (auto& byte : *mask)
            byte = MaskByte(random);
    }
    // Runs of empty or full mask from 1 to 40 pixels anywhere, as on the edges of shapes, in some
    // rows: they start and end inside the groups of pixels that the vector code takes at once.
    if (random() % 2 == 0) {
        for (std::size_t at = 0; at < pixels;) {
            const std::size_t run = std::min<std::size_t>(1 + random() % 40, pixels - at);
            const uint8_t value = random() % 2 == 0 ? 0 : 255;
            std::fill_n(in.maskA.begin() + at, run, value);
            // Both masks alike where cross-faded pictures share their shape.
            if (random() % 2 == 0)
                std::fill_n(in.maskB.begin() + at, run, value);
            at += run + random() % 24;
        }
    }
    // Long runs of empty or full mask in some rows, as in real alpha images, in one or both masks,
    // or full in one where the other is empty (one cross-faded picture's shape on the other's ground).
    const bool bothMasks = random() % 2 == 0;
    const bool otherWay = random() % 2 == 0;
    if (random() % 2 == 0) {
        std::fill(in.maskA.begin() + pixels / 2, in.maskA.end(), uint8_t{0});
        if (bothMasks)
            std::fill(in.maskB.begin() + pixels / 2, in.maskB.end(), uint8_t{0});
        else if (otherWay)
            std::fill(in.maskB.begin() + pixels / 2, in.maskB.end(), uint8_t{255});
    }
    if (random() % 2 == 0) {
        std::fill(in.maskA.begin(), in.maskA.begin() + pixels / 2, uint8_t{255});
        if (bothMasks)
            std::fill(in.maskB.begin(), in.maskB.begin() + pixels / 2, uint8_t{255});
        else if (otherWay)
            std::fill(in.maskB.begin(), in.maskB.begin() + pixels / 2, uint8_t{0});
    }
    const int32_t opacities[] = {0, 1, 127, 128, 255, 256, static_cast<int32_t>(random() % 257)};
    in.opacity = opacities[random() % std::size(opacities)];
    in.alpha = static_cast<uint8_t>(random() % 3 == 0 ? (random() % 2) * 255 : random());
    in.grey = static_cast<uint8_t>(random());
    in.red = static_cast<int32_t>(random() % 701) - 350;
    in.green = static_cast<int32_t>(random() % 701) - 350;
    in.blue = static_cast<int32_t>(random() % 701) - 350;
    in.hueShift = static_cast<uint8_t>(random());
    in.saturationDelta = std::uniform_real_distribution<float>(-1.2f, 1.2f)(random);
    in.valueDelta = std::uniform_real_distribution<float>(-1.2f, 1.2f)(random);
    return in;
}

// Runs one operation; what it writes lands in `out` (the 32-bit rows and the 16-bit row).
struct Outputs
{
    std::vector<uint8_t> a, b, c;
    std::vector<uint16_t> words;
};

using Operation = std::function<void(AbstractVectorCFuncsImpl&, const Inputs&, Outputs&)>;

struct NamedOperation
{
    const char* name;
    Operation run;
};

const uint8_t* At(const std::vector<uint8_t>& row, int32_t pixel)
{
    return row.data() + 4 * pixel;
}

uint8_t* At(std::vector<uint8_t>& row, int32_t pixel)
{
    return row.data() + 4 * pixel;
}

const std::vector<NamedOperation>& Operations()
{
    static const std::vector<NamedOperation> operations = {
        {"BlendMasked",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.BlendMasked(At(in.a, in.start), At(out.c, in.start), &in.maskA[in.start]);
         }},
        {"BlendMaskedOpacity",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.SetOpacity(in.opacity);
             set.BlendMaskedOpacity(At(in.a, in.start), At(out.c, in.start), &in.maskA[in.start]);
         }},
        {"BlendMasked565",
         [](auto& set, const Inputs& in, Outputs& out) {
             std::vector<uint16_t> source(in.b.size() / 4);
             std::memcpy(source.data(), in.b.data(), source.size() * 2);
             set.BlendMasked565(&source[in.start], &out.words[in.start], &in.maskA[in.start]);
         }},
        {"BlendConstant", [](auto& set, const Inputs& in,
                             Outputs& out) { set.BlendConstant(At(in.a, in.start), At(out.c, in.start), in.alpha); }},
        {"BlendOverGrey",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.BlendOverGrey(At(in.a, in.start), At(out.c, in.start), in.alpha, in.grey);
         }},
        {"BlendGreyInto",
         [](auto& set, const Inputs& in, Outputs& out) { set.BlendGreyInto(in.grey, At(out.c, in.start), in.alpha); }},
        {"AddLight",
         [](auto& set, const Inputs& in, Outputs& out) {
             // Dim sources as well as bright ones, some black pixels, and black runs as around
             // glows (where the mask says empty: its runs start and end anywhere).
             std::vector<uint8_t> light = in.b;
             for (std::size_t i = 0; i < light.size(); ++i)
                 light[i] =
                     (i / 4) % 5 == 0 || in.maskB[i / 4] == 0 ? 0 : static_cast<uint8_t>(light[i] >> ((i / 4) % 3 * 3));
             set.AddLight(At(light, in.start), At(out.c, in.start));
         }},
        {"CrossFadeMasked",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.SetOpacity(in.opacity);
             set.CrossFadeMasked(At(in.a, in.start), At(in.b, in.start), At(out.c, in.start), &in.maskA[in.start],
                                 &in.maskB[in.start]);
         }},
        {"Lerp",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.SetOpacity(in.opacity);
             set.Lerp(At(in.a, in.start), At(in.b, in.start), At(out.c, in.start));
         }},
        {"Copy", [](auto& set, const Inputs& in, Outputs& out) { set.Copy(At(in.a, in.start), At(out.c, in.start)); }},
        {"AddSaturatedScaled",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.AddSaturatedScaled(At(in.a, in.start), At(out.c, in.start), in.alpha);
         }},
        {"AddSaturated",
         [](auto& set, const Inputs& in, Outputs& out) { set.AddSaturated(At(in.a, in.start), At(out.c, in.start)); }},
        {"Multiply",
         [](auto& set, const Inputs& in, Outputs& out) { set.Multiply(At(in.a, in.start), At(out.c, in.start)); }},
        {"ConvertTo24",
         [](auto& set, const Inputs& in, Outputs& out) { set.ConvertTo24(At(in.a, in.start), At(out.c, in.start)); }},
        {"ConvertTo565",
         [](auto& set, const Inputs& in, Outputs& out) { set.ConvertTo565(At(in.a, in.start), &out.words[in.start]); }},
        {"ConvertTo555",
         [](auto& set, const Inputs& in, Outputs& out) { set.ConvertTo555(At(in.a, in.start), &out.words[in.start]); }},
        {"Fill", [](auto& set, const Inputs& in, Outputs& out) { set.Fill(in.grey, At(out.c, in.start)); }},
        {"AdjustHSV",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.SetHueShift(in.hueShift);
             set.SetSaturationDelta(in.saturationDelta);
             set.SetValueDelta(in.valueDelta);
             set.AdjustHSV(At(out.c, in.start));
         }},
        {"AddPerChannel",
         [](auto& set, const Inputs& in, Outputs& out) {
             set.SetChannelOffsets(in.red, in.green, in.blue);
             set.AddPerChannel(At(out.c, in.start));
         }},
    };
    return operations;
}

Outputs RunOperation(AbstractVectorCFuncsImpl& set, const NamedOperation& operation, const Inputs& in, int32_t count)
{
    Outputs out{in.a, in.b, in.c, std::vector<uint16_t>(in.c.size() / 4)};
    std::memcpy(out.words.data(), in.c.data(), out.words.size() * 2);
    set.SetPixelCount(count);
    operation.run(set, in, out);
    return out;
}

// Byte 3 of every pixel cleared, for comparing sets that write it with the reference.
std::vector<uint8_t> ColourBytes(std::vector<uint8_t> row)
{
    for (std::size_t i = 3; i < row.size(); i += 4)
        row[i] = 0;
    return row;
}

// The set under test and the reference set, both on one pair of lookup tables.
struct TSetAndReference
{
    explicit TSetAndReference(int32_t id)
        : reference(GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data())),
          set(GFX::CreateVectorCFuncsSet(id, tables.clamp.data(), tables.attenuation.data()))
    {
    }

    const GFX::TPixelLookupTables tables;
    std::unique_ptr<GFX::AbstractVectorCFuncsImpl> reference;
    std::unique_ptr<GFX::AbstractVectorCFuncsImpl> set;
};

class PixelRoutinesRandom : public ::testing::TestWithParam<int32_t>
{
};

using MakeInputsFunction = Inputs (*)(std::mt19937&, int32_t);

// Every operation of the set against the reference, three rounds of inputs for every length.
void ExpectReferenceBytes(int32_t id, const std::vector<int32_t>& lengths, MakeInputsFunction makeInputs, unsigned seed)
{
    const TSetAndReference sets(id);
    auto& reference = sets.reference;
    auto& set = sets.set;
    ASSERT_NE(set, nullptr);
    const bool byte3Differs = GFX::VectorCFuncsSetWritesByte3(id);

    std::mt19937 random(seed + static_cast<unsigned>(id));
    for (const NamedOperation& operation : Operations()) {
        for (const int32_t count : lengths) {
            for (int round = 0; round < 3; ++round) {
                const Inputs in = makeInputs(random, count);
                const Outputs expected = RunOperation(*reference, operation, in, count);
                const Outputs actual = RunOperation(*set, operation, in, count);
                const std::string where =
                    std::string(operation.name) + ", " + std::to_string(count) + " pixels from pixel " +
                    std::to_string(in.start) + ", opacity " + std::to_string(in.opacity) + ", alpha " +
                    std::to_string(in.alpha) + ", hue shift " + std::to_string(in.hueShift) + ", saturation " +
                    std::to_string(in.saturationDelta) + ", value " + std::to_string(in.valueDelta);
                EXPECT_EQ(actual.a, expected.a) << where;
                EXPECT_EQ(actual.b, expected.b) << where;
                EXPECT_EQ(actual.words, expected.words) << where;
                if (byte3Differs)
                    EXPECT_EQ(ColourBytes(actual.c), ColourBytes(expected.c)) << where;
                else
                    EXPECT_EQ(actual.c, expected.c) << where;
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

// Rows, masks and parameters made only of the values at the ends of their ranges and around the
// middle, where a rounding or saturation slip shows first.
Inputs MakeEdgeInputs(std::mt19937& random, int32_t count)
{
    static constexpr uint8_t edgeBytes[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    const auto edge = [&] { return edgeBytes[random() % std::size(edgeBytes)]; };
    Inputs in;
    in.start = static_cast<int32_t>(random() % 9);
    const std::size_t pixels = std::size_t(in.start + count + Slack);
    for (auto* row : {&in.a, &in.b, &in.c}) {
        row->resize(4 * pixels);
        // Whole pixels of one value (greys, black, white) as well as mixed ones.
        for (std::size_t p = 0; p < pixels; ++p) {
            const bool plain = random() % 3 == 0;
            const uint8_t value = edge();
            for (int c = 0; c < 4; ++c)
                (*row)[4 * p + std::size_t(c)] = plain ? value : edge();
        }
    }
    for (auto* mask : {&in.maskA, &in.maskB}) {
        mask->resize(pixels);
        const int kind = static_cast<int>(random() % 3);
        for (auto& byte : *mask)
            byte = kind == 0 ? 0 : (kind == 1 ? 255 : edge());
    }
    static constexpr int32_t opacities[] = {0, 1, 2, 127, 128, 129, 254, 255, 256};
    in.opacity = opacities[random() % std::size(opacities)];
    in.alpha = edge();
    in.grey = edge();
    static constexpr int32_t offsets[] = {-300, -255, -254, -1, 0, 1, 254, 255, 300};
    in.red = offsets[random() % std::size(offsets)];
    in.green = offsets[random() % std::size(offsets)];
    in.blue = offsets[random() % std::size(offsets)];
    static constexpr uint8_t hueShifts[] = {0, 1, 59, 60, 119, 120, 180, 239, 240, 255};
    in.hueShift = hueShifts[random() % std::size(hueShifts)];
    static constexpr float deltas[] = {-2.0f, -1.0f, -0.5f, -0.001f, 0.0f, 0.001f, 0.5f, 1.0f, 2.0f};
    in.saturationDelta = deltas[random() % std::size(deltas)];
    in.valueDelta = deltas[random() % std::size(deltas)];
    return in;
}

TEST_P(PixelRoutinesRandom, SameBytesAsTheReference)
{
    const int32_t id = GetParam();
    if (!GFX::IsVectorCFuncsSetRunnable(id))
        GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(id);
    std::vector<int32_t> lengths;
    for (int32_t n = 0; n <= 67; ++n)
        lengths.push_back(n);
    lengths.push_back(LongRow);
    ExpectReferenceBytes(id, lengths, &MakeInputs, 1234u);
}

// Edge values on odd widths, short and long, from unaligned starts, so every row ends in a tail
// that the reference code finishes.
TEST_P(PixelRoutinesRandom, SameBytesAsTheReferenceOnEdgeValues)
{
    const int32_t id = GetParam();
    if (!GFX::IsVectorCFuncsSetRunnable(id))
        GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(id);
    ExpectReferenceBytes(id, {1, 3, 5, 7, 9, 15, 17, 31, 33, 35, 63, 65, 127, 129, 1023}, &MakeEdgeInputs, 4321u);
}

// The vector sets compute the darkening of the additive light instead of reading it from the table:
// every sum of a source pixel's colour bytes (0 to 765), over random destinations.
TEST_P(PixelRoutinesRandom, AddLightOfEverySourceSum)
{
    const int32_t id = GetParam();
    if (!GFX::IsVectorCFuncsSetRunnable(id))
        GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(id);
    const TSetAndReference sets(id);
    auto& reference = sets.reference;
    auto& set = sets.set;
    constexpr int32_t sums = 766;
    std::vector<uint8_t> source(4 * sums);
    std::vector<uint8_t> destination(4 * sums);
    std::mt19937 random(99u);
    for (int32_t sum = 0; sum < sums; ++sum) {
        uint8_t* p = &source[std::size_t(4 * sum)];
        p[0] = static_cast<uint8_t>(std::min(sum, 255));
        p[1] = static_cast<uint8_t>(std::min(std::max(sum - 255, 0), 255));
        p[2] = static_cast<uint8_t>(std::max(sum - 510, 0));
        p[3] = static_cast<uint8_t>(random());
    }
    for (auto& byte : destination)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> expected = destination;
    reference->SetPixelCount(sums);
    reference->AddLight(source.data(), expected.data());
    set->SetPixelCount(sums);
    set->AddLight(source.data(), destination.data());
    for (int32_t sum = 0; sum < sums; ++sum)
        ASSERT_EQ(std::memcmp(&destination[std::size_t(4 * sum)], &expected[std::size_t(4 * sum)], 4), 0)
            << "source sum " << sum;
}

// The vector sets redo the reference's colour conversions in other registers and another order of
// steps, and take a short road for greys: every one of the 2^24 colours, under one of three shifts
// chosen by its red (a plain round trip; a shift of all three; one that keeps greys grey but
// changes their value).
class PixelRoutinesVectorSets : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(PixelRoutinesVectorSets, AdjustHsvOfEveryColour)
{
    const int32_t id = GetParam();
    if (!GFX::IsVectorCFuncsSetRunnable(id))
        GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(id);
    const TSetAndReference sets(id);
    auto& reference = sets.reference;
    auto& set = sets.set;
    struct Shift
    {
        uint8_t hue;
        float saturation, value;
    };
    constexpr int32_t rowPixels = 65536; // every green and blue of one red
    std::vector<uint8_t> expected(4 * rowPixels);
    std::vector<uint8_t> actual(4 * rowPixels);
    constexpr Shift shifts[] = {{0, 0.0f, 0.0f}, {97, 0.15f, -0.2f}, {200, -0.3f, 0.25f}};
    for (int32_t red = 0; red < 256; ++red) {
        const Shift shift = shifts[red % 3];
        for (auto* routines : {reference.get(), set.get()}) {
            routines->SetPixelCount(rowPixels);
            routines->SetHueShift(shift.hue);
            routines->SetSaturationDelta(shift.saturation);
            routines->SetValueDelta(shift.value);
        }
        for (int32_t i = 0; i < rowPixels; ++i) {
            expected[std::size_t(4 * i)] = static_cast<uint8_t>(i);
            expected[std::size_t(4 * i + 1)] = static_cast<uint8_t>(i >> 8);
            expected[std::size_t(4 * i + 2)] = static_cast<uint8_t>(red);
            expected[std::size_t(4 * i + 3)] = static_cast<uint8_t>(i * 7);
        }
        actual = expected;
        reference->AdjustHSV(expected.data());
        set->AdjustHSV(actual.data());
        if (actual != expected) {
            int32_t i = 0;
            while (std::memcmp(&actual[std::size_t(4 * i)], &expected[std::size_t(4 * i)], 4) == 0)
                ++i;
            FAIL() << "red " << red << ", green " << (i >> 8) << ", blue " << (i & 0xFF) << ", hue shift "
                   << int(shift.hue);
        }
    }
}

// Greys (black and white included) in runs, under shifts that keep them grey and some that do not.
TEST_P(PixelRoutinesRandom, AdjustHsvOfGreys)
{
    const int32_t id = GetParam();
    if (!GFX::IsVectorCFuncsSetRunnable(id))
        GTEST_SKIP() << "the processor cannot run " << GFX::GetVectorCFuncsSetName(id);
    const TSetAndReference sets(id);
    auto& reference = sets.reference;
    auto& set = sets.set;
    constexpr int32_t runLength = 5;
    constexpr int32_t pixels = 256 * runLength;
    std::vector<uint8_t> greys(4 * pixels);
    for (int32_t i = 0; i < pixels; ++i) {
        const auto grey = static_cast<uint8_t>(i / runLength);
        greys[std::size_t(4 * i)] = greys[std::size_t(4 * i + 1)] = greys[std::size_t(4 * i + 2)] = grey;
        greys[std::size_t(4 * i + 3)] = static_cast<uint8_t>(i * 13);
    }
    static constexpr uint8_t hueShifts[] = {0, 45, 200};
    static constexpr float saturations[] = {0.0f, -0.5f, 0.0005f, 0.00099f, 0.001f, 0.3f, 2.0f};
    static constexpr float values[] = {0.0f, -2.0f, -0.3f, 0.001f, 0.25f, 1.5f};
    for (const uint8_t hue : hueShifts) {
        for (const float saturation : saturations) {
            for (const float value : values) {
                std::vector<uint8_t> expected = greys;
                std::vector<uint8_t> actual = greys;
                for (auto* routines : {reference.get(), set.get()}) {
                    routines->SetPixelCount(pixels - 1); // a tail as well
                    routines->SetHueShift(hue);
                    routines->SetSaturationDelta(saturation);
                    routines->SetValueDelta(value);
                }
                reference->AdjustHSV(expected.data() + 4);
                set->AdjustHSV(actual.data() + 4);
                ASSERT_EQ(actual, expected)
                    << "hue shift " << int(hue) << ", saturation " << saturation << ", value " << value;
            }
        }
    }
}

std::string SetName(const ::testing::TestParamInfo<int32_t>& info)
{
    return GFX::GetVectorCFuncsSetName(info.param);
}

INSTANTIATE_TEST_SUITE_P(EverySet, PixelRoutinesRandom, ::testing::Range(1, GFX::VectorCFuncsSetCount), SetName);
// The sets named after old processors run the reference's own conversions.
INSTANTIATE_TEST_SUITE_P(VectorSets, PixelRoutinesVectorSets,
                         ::testing::Values(static_cast<int32_t>(GFX::TVectorCFuncsSetId::SSE2),
                                           static_cast<int32_t>(GFX::TVectorCFuncsSetId::AVX2)),
                         SetName);

} // namespace
