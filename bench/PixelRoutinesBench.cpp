// Pixels per second of every raster-operation kind in each routine set this processor runs, beside
// pixman doing the nearest operation on the same buffers, beside memcpy of the same bytes (4 bytes a
// pixel), and beside the kind's own streams: a plain vector loop that loads what the kind reads and
// stores what it writes (MemoryStreams.h), the cost of moving its bytes alone. Sizes: a 1024 x 768
// frame drawn row by row (pixman gets the whole rectangle in one call), and single rows of 1024 and
// 64 pixels. The table at the end gives the ratios of this one run (each the best of three
// repetitions): ours is the fastest of our sets, which is what the start-up benchmark would pick.
//
// Two kinds of input: random bytes everywhere (the worst case: no mask byte is 0 or 255, no light
// pixel is black), and "scene" input shaped like the game's own pictures: panels and round sprites
// with a soft edge on a transparent ground (a third to a half of the frame covered, nearly all of
// it opaque; the cross-fade's second picture has shapes of its own), and for the light a frame of
// particle glows on black. Both are reported; the scene figures are the ones a frame of the game
// sees, the random ones its worst case.
//
// Our blends and pixman's differ in rounding (>> 8 against / 255); only the speed is compared, and
// only where pixman does the same operation: the masked blend also against pixman's commonest path
// (OVER of an image with its own alpha), the opacity blend against a mask that carries the same
// opacity, and the fill against memset (of the whole frame in one call: row by row, as the table's
// "7 Fill" calls it, memset is slower than the fill; "7 Fill (one call)" clears the frame in one call,
// as the particle blitters clear their scratch buffer). Kinds without a counterpart in pixman (its multiply mode is
// another operation than ours) have none.

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/render/VectorCFuncsSets.h"

#include "bench/MemoryStreams.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using GFX::AbstractVectorCFuncsImpl;

namespace {

enum class Job
{
    Copy,
    Fill,
    FillWhole,
    BlendMasked,
    BlendMaskedSprite,
    BlendMaskedSourceAlpha,
    BlendMaskedScene,
    BlendConstant,
    BlendOverGrey,
    BlendGreyInto,
    BlendMaskedOpacity,
    BlendMaskedOpacityScene,
    AddSaturated,
    AddSaturatedScaled,
    Multiply,
    ConvertTo565,
    Lerp,
    CrossFadeMasked,
    CrossFadeMaskedScene,
    AddLight,
    AddLightScene,
    AddPerChannel,
    AdjustHSV,
};

struct JobInfo
{
    Job job;
    const char* label;  // kind number and operation
    const char* pixman; // what pixman does for it, or null when it has no counterpart
};

const JobInfo Jobs[] = {
    {Job::Copy, "1 Copy", "SRC x888->x888"},
    {Job::Fill, "7 Fill", "pixman_fill"},
    {Job::FillWhole, "7 Fill (one call)", "pixman_fill"},
    {Job::BlendMasked, "3 BlendMasked", "OVER x888+a8->x888"},
    {Job::BlendMaskedSprite, "3 BlendMasked (sprite)", "OVER x888+a8->x888"},
    {Job::BlendMaskedSourceAlpha, "3 BlendMasked (vs 8888)", "OVER 8888->x888"},
    {Job::BlendMaskedScene, "3 BlendMasked (scene)", "OVER x888+a8->x888"},
    {Job::BlendConstant, "2 BlendConstant", "OVER x888+solid->x888"},
    // The fades of the screen transitions, from and to black.
    {Job::BlendOverGrey, "- BlendOverGrey (fade in)", "SRC x888+solid->x888"},
    {Job::BlendGreyInto, "- BlendGreyInto (fade out)", "OVER solid->x888"},
    {Job::BlendMaskedOpacity, "8 BlendMaskedOpacity", "OVER x888+a8->x888, a8 x opacity"},
    {Job::BlendMaskedOpacityScene, "8 BlendMaskedOpacity (scene)", "OVER x888+a8->x888, a8 x opacity"},
    {Job::AddSaturated, "12 AddSaturated", "ADD 8888->8888"},
    {Job::AddSaturatedScaled, "15 AddSaturatedScaled", "ADD 8888+solid->8888"},
    {Job::Multiply, "14 Multiply", nullptr},
    {Job::ConvertTo565, "4 ConvertTo565", "SRC x888->0565"},
    {Job::Lerp, "0 Lerp", nullptr},
    {Job::CrossFadeMasked, "11 CrossFadeMasked", nullptr},
    {Job::CrossFadeMaskedScene, "11 CrossFadeMasked (scene)", nullptr},
    {Job::AddLight, "13 AddLight", nullptr},
    {Job::AddLightScene, "13 AddLight (scene)", nullptr},
    {Job::AddPerChannel, "10 AddPerChannel", nullptr},
    {Job::AdjustHSV, "9 AdjustHSV", nullptr},
};

struct Size
{
    const char* label;
    int width;
    int height;
};

const Size Sizes[] = {{"1024x768", 1024, 768}, {"row 1024", 1024, 1}, {"row 64", 64, 1}};

// The opacity every set and pixman use.
constexpr int32_t kOpacity = 202;

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

PixmanImage Bits(pixman_format_code_t format, int width, int height, void* bits, int stride)
{
    return {pixman_image_create_bits(format, width, height, static_cast<uint32_t*>(bits), stride), &pixman_image_unref};
}

PixmanImage Solid(uint16_t alpha)
{
    const pixman_color_t colour = {0, 0, 0, alpha};
    return {pixman_image_create_solid_fill(&colour), &pixman_image_unref};
}

// The alpha of a generated game picture, width x height cut from the middle of a frame of the
// width and at least 768 rows: panels with rounded corners and round sprites, each with an edge
// two to three pixels soft, on a transparent ground. `seed` places the shapes.
std::vector<uint8_t> SceneMask(int width, int height, uint32_t seed)
{
    const int frameHeight = std::max(height, 768);
    const int top = (frameHeight - height) / 2;
    std::vector<uint8_t> mask(std::size_t(width) * height, 0);
    std::mt19937 random(seed);
    const int shapes = std::max(1, int(std::int64_t(width) * frameHeight / 26000));
    for (int k = 0; k < shapes; ++k) {
        const bool panel = random() % 2 == 0;
        const double cx = random() % width;
        const double cy = random() % frameHeight;
        const double rx = 16 + random() % 110;
        const double ry = panel ? 12 + random() % 60 : rx;
        const double corner = panel ? 6 + random() % 10 : rx;
        const double soft = 2.0 + (random() % 2);
        for (int y = std::max(top, int(cy - ry - 1)); y < std::min(top + height, int(cy + ry + 2)); ++y) {
            for (int x = std::max(0, int(cx - rx - 1)); x < std::min(width, int(cx + rx + 2)); ++x) {
                // Distance outside the rounded rectangle (a disc when the corner is the radius).
                const double qx = std::max(std::abs(x - cx) - (rx - corner), 0.0);
                const double qy = std::max(std::abs(y - cy) - (ry - corner), 0.0);
                const double outside = std::sqrt(qx * qx + qy * qy) - corner;
                const double alpha = std::clamp(0.5 - outside / soft, 0.0, 1.0);
                uint8_t& m = mask[std::size_t(y - top) * width + x];
                m = std::max(m, static_cast<uint8_t>(alpha * 255.0 + 0.5));
            }
        }
    }
    return mask;
}

// A frame of particle glows on black, the source of the additive light: warm round spots whose
// colour falls off with the square of the distance from their centre.
std::vector<uint32_t> SceneLight(int width, int height)
{
    const int frameHeight = std::max(height, 768);
    const int top = (frameHeight - height) / 2;
    std::vector<uint32_t> light(std::size_t(width) * height, 0);
    std::mt19937 random(11);
    const int glows = std::max(1, int(std::int64_t(width) * frameHeight / 5000));
    for (int k = 0; k < glows; ++k) {
        const double cx = random() % width;
        const double cy = random() % frameHeight;
        const double radius = 6 + random() % 20;
        const double red = 160 + random() % 96, green = 90 + random() % 120, blue = random() % 90;
        for (int y = std::max(top, int(cy - radius)); y < std::min(top + height, int(cy + radius + 1)); ++y) {
            for (int x = std::max(0, int(cx - radius)); x < std::min(width, int(cx + radius + 1)); ++x) {
                const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
                if (r >= 1.0)
                    continue;
                const double f = (1.0 - r) * (1.0 - r);
                uint32_t& p = light[std::size_t(y - top) * width + x];
                const auto add = [&](int shift, double value) {
                    const uint32_t old = (p >> shift) & 0xFF;
                    const uint32_t sum = std::min<uint32_t>(255, old + static_cast<uint32_t>(value * f));
                    p = (p & ~(0xFFu << shift)) | (sum << shift);
                };
                add(16, red);
                add(8, green);
                add(0, blue);
            }
        }
    }
    return light;
}

// The buffers of one size, shared by our sets, pixman and memcpy.
struct Buffers
{
    explicit Buffers(const Size& size) : width(size.width), height(size.height)
    {
        const std::size_t pixels = std::size_t(width) * height;
        std::mt19937 random(7);
        for (auto* image : {&a, &b, &c}) {
            image->resize(pixels);
            for (auto& p : *image)
                p = static_cast<uint32_t>(random());
        }
        words.resize(pixels);
        mask.resize(pixels);
        maskB.resize(pixels);
        opacityMask.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            mask[i] = static_cast<uint8_t>(random());
            maskB[i] = static_cast<uint8_t>(random());
            // The weights our opacity blend uses at opacity kOpacity.
            opacityMask[i] = static_cast<uint8_t>((mask[i] * kOpacity) >> 8);
        }
        // The source's own alpha, for pixman's plain OVER, is the mask.
        argb.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i)
            argb[i] = (a[i] & 0x00FFFFFFu) | (uint32_t(mask[i]) << 24);
        // A sprite: a disc with a soft edge, empty around it, as most alpha images are.
        sprite.resize(pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double dx = (x - width / 2.0) / (width / 2.0);
                const double dy = height > 1 ? (y - height / 2.0) / (height / 2.0) : 0.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double alpha = r < 0.6 ? 1.0 : (r < 0.8 ? (0.8 - r) / 0.2 : 0.0);
                sprite[std::size_t(y) * width + x] = static_cast<uint8_t>(alpha * 255.0);
            }
        }
        sceneMask = SceneMask(width, height, 3);
        sceneMaskB = SceneMask(width, height, 5);
        sceneOpacity.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i)
            sceneOpacity[i] = static_cast<uint8_t>((sceneMask[i] * kOpacity) >> 8);
        light = SceneLight(width, height);
        const int stride = width * 4;
        pixman.push_back(Bits(PIXMAN_x8r8g8b8, width, height, a.data(), stride));      // 0 source, no alpha
        pixman.push_back(Bits(PIXMAN_a8r8g8b8, width, height, a.data(), stride));      // 1 source with alpha
        pixman.push_back(Bits(PIXMAN_x8r8g8b8, width, height, c.data(), stride));      // 2 target, no alpha
        pixman.push_back(Bits(PIXMAN_a8r8g8b8, width, height, c.data(), stride));      // 3 target with alpha
        pixman.push_back(Bits(PIXMAN_a8, width, height, mask.data(), width));          // 4 mask
        pixman.push_back(Bits(PIXMAN_a8, width, height, sprite.data(), width));        // 5 sprite mask
        pixman.push_back(Bits(PIXMAN_r5g6b5, width, height, words.data(), width * 2)); // 6 16-bit target
        pixman.push_back(Solid(123 * 257));                                            // 7 constant alpha
        pixman.push_back(Solid(128 * 257));                                            // 8 half strength
        pixman.push_back(Bits(PIXMAN_a8r8g8b8, width, height, argb.data(), stride));   // 9 source, own alpha
        pixman.push_back(Bits(PIXMAN_a8, width, height, opacityMask.data(), width));   // 10 mask x opacity
        pixman.push_back(Bits(PIXMAN_a8, width, height, sceneMask.data(), width));     // 11 scene mask
        pixman.push_back(Bits(PIXMAN_a8, width, height, sceneOpacity.data(), width));  // 12 scene x opacity
    }

    uint8_t* Row(std::vector<uint32_t>& image, int y)
    {
        return reinterpret_cast<uint8_t*>(&image[std::size_t(y) * width]);
    }

    int width;
    int height;
    std::vector<uint32_t> a, b, c;
    std::vector<uint16_t> words;
    std::vector<uint32_t> argb;
    std::vector<uint8_t> mask, maskB, sprite, opacityMask;
    std::vector<uint8_t> sceneMask, sceneMaskB, sceneOpacity;
    std::vector<uint32_t> light;
    std::vector<PixmanImage> pixman;
};

void RunOurRow(Job job, AbstractVectorCFuncsImpl& set, Buffers& buffers, int y)
{
    const std::size_t at = std::size_t(y) * buffers.width;
    uint8_t* a = buffers.Row(buffers.a, y);
    uint8_t* b = buffers.Row(buffers.b, y);
    uint8_t* c = buffers.Row(buffers.c, y);
    switch (job) {
    case Job::Copy:
        set.Copy(a, c);
        break;
    case Job::Fill:
        set.Fill(128, c);
        break;
    case Job::FillWhole:
        // The whole buffer in one call, as the particle blitters clear their scratch buffer.
        if (y == 0) {
            set.SetPixelCount(buffers.width * buffers.height);
            set.Fill(128, c);
            set.SetPixelCount(buffers.width);
        }
        break;
    case Job::BlendMasked:
        set.BlendMasked(a, c, &buffers.mask[at]);
        break;
    case Job::BlendMaskedSprite:
        set.BlendMasked(a, c, &buffers.sprite[at]);
        break;
    case Job::BlendMaskedSourceAlpha:
        set.BlendMasked(a, c, &buffers.mask[at]);
        break;
    case Job::BlendMaskedScene:
        set.BlendMasked(a, c, &buffers.sceneMask[at]);
        break;
    case Job::BlendMaskedOpacityScene:
        set.BlendMaskedOpacity(a, c, &buffers.sceneMask[at]);
        break;
    case Job::CrossFadeMaskedScene:
        set.CrossFadeMasked(a, b, c, &buffers.sceneMask[at], &buffers.sceneMaskB[at]);
        break;
    case Job::AddLightScene:
        set.AddLight(buffers.Row(buffers.light, y), c);
        break;
    case Job::BlendConstant:
        set.BlendConstant(a, c, 123);
        break;
    case Job::BlendOverGrey:
        set.BlendOverGrey(a, c, 123, 0);
        break;
    case Job::BlendGreyInto:
        set.BlendGreyInto(0, c, 123);
        break;
    case Job::BlendMaskedOpacity:
        set.BlendMaskedOpacity(a, c, &buffers.mask[at]);
        break;
    case Job::AddSaturated:
        set.AddSaturated(a, c);
        break;
    case Job::AddSaturatedScaled:
        set.AddSaturatedScaled(a, c, 128);
        break;
    case Job::Multiply:
        set.Multiply(a, c);
        break;
    case Job::ConvertTo565:
        set.ConvertTo565(a, &buffers.words[at]);
        break;
    case Job::Lerp:
        set.Lerp(a, b, c);
        break;
    case Job::CrossFadeMasked:
        set.CrossFadeMasked(a, b, c, &buffers.mask[at], &buffers.maskB[at]);
        break;
    case Job::AddLight:
        set.AddLight(a, c);
        break;
    case Job::AddPerChannel:
        set.AddPerChannel(c);
        break;
    case Job::AdjustHSV:
        // On fresh colours every time: shifted over and over, every pixel ends up black, which
        // the reference skips, and the figure would say nothing about real images. The copy costs
        // a hundredth of the conversion.
        std::memcpy(c, b, std::size_t(buffers.width) * 4);
        set.AdjustHSV(c);
        break;
    }
}

// The rows a job reads and writes at row y, as RunOurRow calls it.
MemoryStreams::Row StreamsOf(Job job, Buffers& buffers, int y)
{
    const std::size_t at = std::size_t(y) * buffers.width;
    MemoryStreams::Row row;
    row.pixels = buffers.width;
    row.output = buffers.Row(buffers.c, y);
    const auto reads = [&](std::initializer_list<const uint8_t*> frames, std::initializer_list<const uint8_t*> masks) {
        for (const uint8_t* frame : frames)
            row.frames[row.frameCount++] = frame;
        for (const uint8_t* mask : masks)
            row.masks[row.maskCount++] = mask;
    };
    const uint8_t* a = buffers.Row(buffers.a, y);
    const uint8_t* b = buffers.Row(buffers.b, y);
    const uint8_t* c = buffers.Row(buffers.c, y);
    switch (job) {
    case Job::Copy:
    case Job::BlendOverGrey:
        reads({a}, {});
        break;
    case Job::Fill:
        break;
    case Job::FillWhole:
        row.pixels = y == 0 ? buffers.width * buffers.height : 0;
        break;
    case Job::BlendMasked:
    case Job::BlendMaskedSourceAlpha:
    case Job::BlendMaskedOpacity:
        reads({a, c}, {&buffers.mask[at]});
        break;
    case Job::BlendMaskedSprite:
        reads({a, c}, {&buffers.sprite[at]});
        break;
    case Job::BlendMaskedScene:
    case Job::BlendMaskedOpacityScene:
        reads({a, c}, {&buffers.sceneMask[at]});
        break;
    case Job::BlendConstant:
    case Job::AddSaturated:
    case Job::AddSaturatedScaled:
    case Job::Multiply:
    case Job::AddLight:
        reads({a, c}, {});
        break;
    case Job::AddLightScene:
        reads({buffers.Row(buffers.light, y), c}, {});
        break;
    case Job::BlendGreyInto:
    case Job::AddPerChannel:
    case Job::AdjustHSV:
        reads({c}, {});
        break;
    case Job::ConvertTo565:
        reads({a}, {});
        row.output = reinterpret_cast<uint8_t*>(&buffers.words[at]);
        row.outputBytes = 2;
        break;
    case Job::Lerp:
        reads({a, b, c}, {});
        break;
    case Job::CrossFadeMasked:
        reads({a, b, c}, {&buffers.mask[at], &buffers.maskB[at]});
        break;
    case Job::CrossFadeMaskedScene:
        reads({a, b, c}, {&buffers.sceneMask[at], &buffers.sceneMaskB[at]});
        break;
    }
    return row;
}

void RunPixman(Job job, Buffers& buffers)
{
    const int w = buffers.width;
    const int h = buffers.height;
    const auto& images = buffers.pixman;
    auto composite = [&](pixman_op_t op, int source, int mask, int target) {
        pixman_image_composite32(op, images[source].get(), mask < 0 ? nullptr : images[mask].get(),
                                 images[target].get(), 0, 0, 0, 0, 0, 0, w, h);
    };
    switch (job) {
    case Job::Copy:
        composite(PIXMAN_OP_SRC, 0, -1, 2);
        break;
    case Job::Fill:
    case Job::FillWhole:
        pixman_fill(buffers.c.data(), w, 32, 0, 0, w, h, 0x80808080u);
        break;
    case Job::BlendMasked:
        composite(PIXMAN_OP_OVER, 0, 4, 2);
        break;
    case Job::BlendMaskedOpacity:
        composite(PIXMAN_OP_OVER, 0, 10, 2);
        break;
    case Job::BlendMaskedSourceAlpha:
        composite(PIXMAN_OP_OVER, 9, -1, 2);
        break;
    case Job::BlendMaskedSprite:
        composite(PIXMAN_OP_OVER, 0, 5, 2);
        break;
    case Job::BlendMaskedScene:
        composite(PIXMAN_OP_OVER, 0, 11, 2);
        break;
    case Job::BlendMaskedOpacityScene:
        composite(PIXMAN_OP_OVER, 0, 12, 2);
        break;
    case Job::BlendConstant:
        composite(PIXMAN_OP_OVER, 0, 7, 2);
        break;
    case Job::BlendOverGrey:
        composite(PIXMAN_OP_SRC, 0, 7, 2);
        break;
    case Job::BlendGreyInto:
        composite(PIXMAN_OP_OVER, 7, -1, 2);
        break;
    case Job::AddSaturated:
        composite(PIXMAN_OP_ADD, 1, -1, 3);
        break;
    case Job::AddSaturatedScaled:
        composite(PIXMAN_OP_ADD, 1, 8, 3);
        break;
    case Job::ConvertTo565:
        composite(PIXMAN_OP_SRC, 0, -1, 6);
        break;
    default:
        break;
    }
}

// Results by job, size and contender ("memcpy", "pixman" or a set name), in pixels per second.
std::map<std::string, double> g_results;

std::string Key(const std::string& job, const std::string& size, const std::string& who)
{
    return job + "|" + size + "|" + who;
}

class RatioCollector : public benchmark::ConsoleReporter
{
public:
    RatioCollector() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto rate = run.counters.find("items_per_second");
            if (rate == run.counters.end())
                continue;
            // Best of the repetitions: other work on the machine only ever slows a run down.
            const std::string name = run.benchmark_name();
            double& best = g_results[name.substr(0, name.find("/min_time"))];
            best = std::max(best, rate->second.value);
        }
    }
};

std::vector<std::unique_ptr<Buffers>> g_buffers;
GFX::TPixelLookupTables g_tables;

void Register(const std::vector<int32_t>& sets)
{
    for (const Size& size : Sizes) {
        g_buffers.push_back(std::make_unique<Buffers>(size));
        Buffers* buffers = g_buffers.back().get();
        const int64_t pixels = int64_t(size.width) * size.height;
        const std::string sizeLabel = size.label;

        benchmark::RegisterBenchmark(Key("memcpy", sizeLabel, "memcpy").c_str(),
                                     [buffers, pixels](benchmark::State& state) {
                                         for (auto _ : state) {
                                             std::memcpy(buffers->c.data(), buffers->a.data(), std::size_t(pixels) * 4);
                                             benchmark::ClobberMemory();
                                         }
                                         state.SetItemsProcessed(state.iterations() * pixels);
                                     })
            ->MinTime(0.1)
            ->Repetitions(3);

        benchmark::RegisterBenchmark(Key("memset", sizeLabel, "memset").c_str(),
                                     [buffers, pixels](benchmark::State& state) {
                                         for (auto _ : state) {
                                             std::memset(buffers->c.data(), 128, std::size_t(pixels) * 4);
                                             benchmark::ClobberMemory();
                                         }
                                         state.SetItemsProcessed(state.iterations() * pixels);
                                     })
            ->MinTime(0.1)
            ->Repetitions(3);

        for (const JobInfo& info : Jobs) {
            for (const int32_t id : sets) {
                benchmark::RegisterBenchmark(Key(info.label, sizeLabel, GFX::GetVectorCFuncsSetName(id)).c_str(),
                                             [buffers, pixels, id, job = info.job](benchmark::State& state) {
                                                 auto set = GFX::CreateVectorCFuncsSet(id, g_tables.clamp.data(),
                                                                                       g_tables.attenuation.data());
                                                 set->SetPixelCount(buffers->width);
                                                 set->SetOpacity(kOpacity);
                                                 set->SetChannelOffsets(12, -7, 30);
                                                 set->SetHueShift(17);
                                                 set->SetSaturationDelta(0.1f);
                                                 set->SetValueDelta(-0.05f);
                                                 for (auto _ : state) {
                                                     for (int y = 0; y < buffers->height; ++y)
                                                         RunOurRow(job, *set, *buffers, y);
                                                     benchmark::ClobberMemory();
                                                 }
                                                 state.SetItemsProcessed(state.iterations() * pixels);
                                             })
                    ->MinTime(0.1)
                    ->Repetitions(3);
            }
            benchmark::RegisterBenchmark(
                Key(info.label, sizeLabel, "streams").c_str(),
                [buffers, pixels, job = info.job](benchmark::State& state) {
                    std::vector<MemoryStreams::Row> rows;
                    for (int y = 0; y < buffers->height; ++y)
                        rows.push_back(StreamsOf(job, *buffers, y));
                    const MemoryStreams::Mover move = MemoryStreams::Pick(
                        rows.front(),
                        GFX::IsVectorCFuncsSetRunnable(static_cast<int32_t>(GFX::TVectorCFuncsSetId::AVX2)));
                    for (auto _ : state) {
                        for (int y = 0; y < buffers->height; ++y) {
                            // The same fresh colours as the kind gets.
                            if (job == Job::AdjustHSV)
                                std::memcpy(buffers->Row(buffers->c, y), buffers->Row(buffers->b, y),
                                            std::size_t(buffers->width) * 4);
                            move(rows[std::size_t(y)]);
                        }
                        benchmark::ClobberMemory();
                    }
                    state.SetItemsProcessed(state.iterations() * pixels);
                })
                ->MinTime(0.1)
                ->Repetitions(3);
            if (info.pixman != nullptr) {
                benchmark::RegisterBenchmark(Key(info.label, sizeLabel, "pixman").c_str(),
                                             [buffers, pixels, job = info.job](benchmark::State& state) {
                                                 for (auto _ : state) {
                                                     RunPixman(job, *buffers);
                                                     benchmark::ClobberMemory();
                                                 }
                                                 state.SetItemsProcessed(state.iterations() * pixels);
                                             })
                    ->MinTime(0.1)
                    ->Repetitions(3);
            }
        }
    }
}

double Result(const std::string& key)
{
    const auto found = g_results.find(key);
    return found == g_results.end() ? 0.0 : found->second;
}

void PrintRatios(const std::vector<int32_t>& sets)
{
    std::printf("\nPixels per second in millions; ours = the fastest of our sets; memory = memcpy of 4 bytes a pixel\n"
                "(memset for the fill); streams = the frames and masks the kind reads loaded and its output stored,\n"
                "with no arithmetic (a kind that skips pixels can beat it).\n");
    std::printf("%-30s %-9s", "kind", "size");
    for (const int32_t id : sets)
        std::printf(" %11s", GFX::GetVectorCFuncsSetName(id));
    std::printf(" %9s %9s %9s  %-12s %11s %11s %12s  %s\n", "pixman", "memory", "streams", "ours", "ours/pixman",
                "ours/memory", "ours/streams", "pixman does");
    const auto ratio = [](double ours, double other) {
        if (other > 0.0)
            std::printf(" %11.2f", ours / other);
        else
            std::printf(" %11s", "-");
    };
    for (const JobInfo& info : Jobs) {
        for (const Size& size : Sizes) {
            std::printf("%-30s %-9s", info.label, size.label);
            double best = 0.0;
            const char* bestName = "";
            for (const int32_t id : sets) {
                const double rate = Result(Key(info.label, size.label, GFX::GetVectorCFuncsSetName(id)));
                std::printf(" %11.0f", rate / 1e6);
                if (rate > best) {
                    best = rate;
                    bestName = GFX::GetVectorCFuncsSetName(id);
                }
            }
            const double pixman = Result(Key(info.label, size.label, "pixman"));
            const double memoryRate = info.job == Job::Fill || info.job == Job::FillWhole
                                          ? Result(Key("memset", size.label, "memset"))
                                          : Result(Key("memcpy", size.label, "memcpy"));
            const double streams = Result(Key(info.label, size.label, "streams"));
            if (pixman > 0.0)
                std::printf(" %9.0f", pixman / 1e6);
            else
                std::printf(" %9s", "-");
            std::printf(" %9.0f %9.0f  %-12s", memoryRate / 1e6, streams / 1e6, bestName);
            ratio(best, pixman);
            ratio(best, memoryRate);
            std::printf(" ");
            ratio(best, streams);
            std::printf("  %s\n", info.pixman != nullptr ? info.pixman : "");
        }
    }
}

// What the scene input is made of, so that its figures can be read.
void PrintSceneMakeUp()
{
    const Buffers& frame = *g_buffers.front();
    const auto shares = [](const std::vector<uint8_t>& mask) {
        std::size_t empty = 0, full = 0;
        for (const uint8_t m : mask) {
            empty += m == 0;
            full += m == 255;
        }
        return std::pair{100.0 * double(empty) / double(mask.size()), 100.0 * double(full) / double(mask.size())};
    };
    const auto [emptyA, fullA] = shares(frame.sceneMask);
    const auto [emptyB, fullB] = shares(frame.sceneMaskB);
    std::size_t black = 0;
    for (const uint32_t p : frame.light)
        black += (p & 0x00FFFFFFu) == 0;
    std::printf("\nScene input at %dx%d: mask %.0f %% empty, %.0f %% opaque (second mask %.0f %%, %.0f %%); "
                "light %.0f %% black.\n",
                frame.width, frame.height, emptyA, fullA, emptyB, fullB,
                100.0 * double(black) / double(frame.light.size()));
}

// What the start-up benchmark chooses on this machine, kind by kind, for comparison with the
// fastest set of the table above (kinds 4 to 6 time an empty loop, so any set may win them).
void PrintStartUpChoices()
{
    GFX::VectorCFuncsFactory factory;
    std::printf("\nStart-up benchmark's choice (one measurement at scale 1):\n");
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind) {
        const auto rasterOp = static_cast<GFX::TRasterOpKind>(kind);
        const int32_t choice = factory.BenchmarkOperation(rasterOp);
        std::printf("%2d %-20s %s%s\n", kind, GFX::GetRasterOpKindLabel(rasterOp),
                    choice >= 0 ? GFX::GetVectorCFuncsSetName(choice) : "none",
                    factory.WasLastBenchmarkClose() ? " (close)" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The reference and the vector sets; the scalar sets named after old processors run the
    // reference's code.
    std::vector<int32_t> sets;
    for (const auto id : {GFX::TVectorCFuncsSetId::NoVec, GFX::TVectorCFuncsSetId::SSE2, GFX::TVectorCFuncsSetId::AVX2})
        if (GFX::IsVectorCFuncsSetRunnable(static_cast<int32_t>(id)))
            sets.push_back(static_cast<int32_t>(id));
    Register(sets);
    RatioCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(sets);
    PrintSceneMakeUp();
    PrintStartUpChoices();
    benchmark::Shutdown();
    return 0;
}
