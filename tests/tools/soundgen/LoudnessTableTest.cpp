/*
 * Holds the loudness table against the sample catalog and the built sound files. The file names on
 * both sides must match exactly; then each file is decoded, measured and grouped by the tier of
 * its row, and the extremes and means of the tiers must keep their order and distance.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "game/model/SoundCatalog.h"
#include "tests/tools/soundgen/SoundFiles.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"

using namespace soundtest;
using soundgen::Tier;

namespace {

TEST(LoudnessTable, HasOneRowForEverySampleOfTheGameAndNoOther)
{
    std::set<std::string_view> rows;
    for (const soundgen::LoudnessRow& row : soundgen::kLoudnessTable) {
        EXPECT_TRUE(rows.insert(row.file).second) << row.file << " has two rows";
        EXPECT_FALSE(row.purpose.empty()) << row.file;
    }
    std::set<std::string_view> samples;
    for (const auto& sample : NoNo::SoundCatalog::kSamples)
        samples.insert(sample.file);
    // Comparing whole sets catches a sample without a row as well as a row without a sample.
    EXPECT_EQ(rows, samples);
}

// The built files, measured, rank as their events do: every event above every move, the interface
// 6 to 10 LU under the events, and the ambience under all of them.
TEST(LoudnessTable, TheBuiltSamplesRankByTheirTier)
{
    std::map<Tier, std::pair<double, double>> range; // quietest, loudest
    std::map<Tier, std::pair<double, int>> sum;
    for (const soundgen::LoudnessRow& row : soundgen::kLoudnessTable) {
        const auto bytes = ReadBytes(kSoundFolder / row.file);
        const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.Ok()) << row.file;
        const double lufs = soundgen::IntegratedLoudness(ToSound(decoded.pcm));
        // The first file of a tier sets both ends of its range, so no made-up starting value can
        // distort them; later files only widen it.
        auto [it, fresh] = range.try_emplace(row.tier, lufs, lufs);
        it->second = {std::min(it->second.first, lufs), std::max(it->second.second, lufs)};
        sum[row.tier].first += lufs;
        sum[row.tier].second += 1;
    }
    // All four tiers need a measured file before the comparisons: operator[] would otherwise add
    // an empty tier as 0 LUFS, and its mean would divide by a count of zero.
    ASSERT_EQ(range.size(), 4u);
    EXPECT_GT(range[Tier::Event].first, range[Tier::Action].second);
    EXPECT_GT(range[Tier::Action].first, range[Tier::Interface].second);
    EXPECT_GT(range[Tier::Interface].first, range[Tier::Ambience].second);
    const auto mean = [&](Tier tier) { return sum[tier].first / sum[tier].second; };
    EXPECT_GE(mean(Tier::Event) - mean(Tier::Interface), soundgen::kInterfaceBelowEventsLeast);
    EXPECT_LE(mean(Tier::Event) - mean(Tier::Interface), soundgen::kInterfaceBelowEventsMost);
}

} // namespace
