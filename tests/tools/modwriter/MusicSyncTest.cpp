#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "game/model/SoundCatalog.h"
#include "platform/audio/AudioMixer.h"
#include "tests/tools/soundgen/SoundFiles.h"

using namespace platform::audio;
using namespace soundtest;

namespace {

constexpr std::size_t kPiece = 64;
constexpr double kLongestTuneSeconds = 240.0;

struct PlayedTune
{
    int tempo = 0;
    bool tempoSteady = true;
    int ordersInFile = 0;
    int speedInFile = 0;
    int tempoInFile = 0;
    // (order, row) in the order they were heard, and the frame each began at.
    std::vector<std::pair<int, int>> rows;
    std::vector<std::uint64_t> rowStarts;
    bool hundredthsRise = true;
    std::uint64_t frames = 0;
    int peak = 0;
    double meanSquare = 0.0;
};

// Plays the module once through the game's mixer, offline, watching its position after every piece.
PlayedTune Play(const std::string& name)
{
    PlayedTune played;
    const auto bytes = ReadBytes(kSoundFolder / name);
    EXPECT_GT(bytes.size(), 336u);
    if (bytes.size() <= 336)
        return played;
    played.ordersInFile = bytes[64] | (bytes[65] << 8);
    played.speedInFile = bytes[76] | (bytes[77] << 8);
    played.tempoInFile = bytes[78] | (bytes[79] << 8);

    AudioMixer mixer;
    EXPECT_TRUE(mixer.Init({OutputMode::Offline}));
    MusicFlags flags;
    flags.loop = false;
    const Handle music = mixer.LoadMusic((kSoundFolder / name).string(), flags);
    EXPECT_NE(music, kNoHandle) << AudioMixer::GetLastErrorMessage();
    if (music == kNoHandle)
        return played;
    mixer.SetMusicPositionScaler(music, 100);
    EXPECT_TRUE(mixer.PlayChannel(music, true));
    played.tempo = mixer.GetMusicTempo(music).value_or(0);

    std::vector<std::int16_t> out(kPiece * 2);
    int lastHundredths = -1;
    double sum = 0.0;
    while (mixer.IsChannelActive(music) == ChannelState::Playing &&
           played.frames < std::uint64_t(kLongestTuneSeconds * kOutputRate)) {
        const auto position = mixer.GetMusicPosition(music);
        if (!position)
            break;
        const std::pair<int, int> row{position->order, position->scaledRow / 100};
        const int hundredths = position->scaledRow % 100;
        // The end of the song: the position falls back to the start while the last frames play out.
        if (!played.rows.empty() && row == std::make_pair(0, 0) && played.rows.back() != row &&
            played.rows.back().first == played.ordersInFile - 1)
            break;
        if (played.rows.empty() || played.rows.back() != row) {
            played.rows.push_back(row);
            played.rowStarts.push_back(played.frames);
        } else if (hundredths < lastHundredths) {
            played.hundredthsRise = false;
        }
        lastHundredths = hundredths;
        if (mixer.GetMusicTempo(music).value_or(0) != played.tempo)
            played.tempoSteady = false;
        mixer.MixInto(out.data(), kPiece);
        for (std::int16_t x : out) {
            played.peak = std::max(played.peak, std::abs(int(x)));
            sum += double(x) * x;
        }
        played.frames += kPiece;
    }
    played.meanSquare = sum / double(std::max<std::uint64_t>(played.frames * 2, 1)) / (32768.0 * 32768.0);
    return played;
}

class EveryTune : public ::testing::TestWithParam<std::string_view>
{
};

TEST_P(EveryTune, PlaysThroughTheMixerOnASteadyBeat)
{
    const std::string name(GetParam());
    const PlayedTune played = Play(name);
    ASSERT_GT(played.tempo, 0);

    // The file keeps the speed the sync assumes and the tempo the mixer reports, and never changes them.
    EXPECT_EQ(played.speedInFile, NoNo::SoundCatalog::kTicksPerRow);
    EXPECT_EQ(played.tempoInFile, played.tempo);
    EXPECT_TRUE(played.tempoSteady);
    EXPECT_TRUE(played.hundredthsRise) << "the part of a row must grow until the next row";

    // Orders and rows follow one another: the next row of the order, or the first of the next order.
    ASSERT_GE(played.rows.size(), 2u);
    EXPECT_EQ(played.rows.front(), std::make_pair(0, 0));
    for (std::size_t i = 1; i < played.rows.size(); ++i) {
        const auto [order, row] = played.rows[i];
        const auto [lastOrder, lastRow] = played.rows[i - 1];
        const bool nextRow = order == lastOrder && row == lastRow + 1;
        const bool nextOrder = order == lastOrder + 1 && row == 0;
        ASSERT_TRUE(nextRow || nextOrder)
            << "after order " << lastOrder << " row " << lastRow << " came order " << order << " row " << row;
    }
    EXPECT_EQ(played.rows.back().first, played.ordersInFile - 1) << "the tune ended early";

    // Each row lasts what the sound player's sync expects: 60000 / (sync rows × tempo) ms.
    const double expectedMs = 60000.0 / (NoNo::SoundCatalog::kSyncRows * played.tempo);
    const double pieceMs = 1000.0 * kPiece / kOutputRate;
    for (std::size_t i = 1; i + 1 < played.rowStarts.size(); ++i) {
        const double ms = 1000.0 * double(played.rowStarts[i + 1] - played.rowStarts[i]) / kOutputRate;
        ASSERT_NEAR(ms, expectedMs, pieceMs + 0.1) << "row " << i;
    }
    const double averageMs = 1000.0 * double(played.rowStarts.back() - played.rowStarts[1]) / kOutputRate /
                             double(played.rowStarts.size() - 2);
    EXPECT_NEAR(averageMs, expectedMs, 0.1);

    // Heard, and never clipped.
    EXPECT_LT(played.peak, 32000) << "the mix reaches full scale";
    EXPECT_GT(10.0 * std::log10(played.meanSquare), -32.0) << "the tune is too quiet";
}

INSTANTIATE_TEST_SUITE_P(Modules, EveryTune, ::testing::ValuesIn(NoNo::SoundCatalog::kModules), [](const auto& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

} // namespace
