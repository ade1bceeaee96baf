/*
 * Tests the audio mixer at two levels. On the OfflineMixer fixture time moves just when a test
 * calls MixInto, so sample values, slides and song positions can be checked to the frame: a file
 * built in memory is loaded, a channel is taken from it and started, and the mixed output is
 * compared. The AudioMixerOutput tests let the mixer run on a device or a silent clock and poll it
 * against a deadline. A failed call leaves its reason in GetLastError, which is therefore read
 * right after it.
 */
#include "platform/audio/AudioMixer.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

#include "tests/platform/audio/AudioTestFiles.h"
#include "tests/support/TempFolder.h"

using namespace platform::audio;
using audiotest::Bytes;

namespace {
class OfflineMixer : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a mixer
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_mixer.Init({OutputMode::Offline})); }

    Handle Load(const Bytes& file, int maxPlaybacks = 3, SampleOverride override = SampleOverride::LongestPlaying)
    {
        const Handle sample = m_mixer.LoadSampleFromMemory(file.data(), file.size(), maxPlaybacks, override);
        EXPECT_NE(sample, kNoHandle) << AudioMixer::GetLastErrorMessage();
        return sample;
    }

    // Takes a channel from the sample and starts it from the beginning. The checks here are not
    // fatal, so on failure the test goes on with whatever handle came back.
    Handle Play(Handle sample)
    {
        const Handle channel = m_mixer.GetSampleChannel(sample);
        EXPECT_NE(channel, kNoHandle) << AudioMixer::GetLastErrorMessage();
        EXPECT_TRUE(m_mixer.PlayChannel(channel, true));
        return channel;
    }

    std::vector<std::int16_t> Mix(std::size_t frames)
    {
        // The buffer holds interleaved left and right values, two per frame, so frame i starts at
        // index 2 * i. It is filled with 12345 so that frames MixInto leaves unwritten show up as
        // wrong; silence has to be written as zeros.
        std::vector<std::int16_t> out(frames * 2, 12345);
        m_mixer.MixInto(out.data(), frames);
        return out;
    }

    // Frames mixed until the channel stops, in pieces of 100 frames (at most `limit` frames).
    std::size_t FramesUntilStopped(Handle channel, std::size_t limit)
    {
        std::size_t frames = 0;
        while (frames < limit && m_mixer.IsChannelActive(channel) == ChannelState::Playing) {
            // Checking the state after each single frame makes the count exact. A channel that
            // does not stop ends the loop at the limit, so callers pass one well above the length
            // they expect.
            Mix(1);
            ++frames;
        }
        return frames;
    }

    AudioMixer m_mixer;
};

bool AllEqual(const std::vector<std::int16_t>& out, std::int16_t left, std::int16_t right)
{
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        if (out[i] != left || out[i + 1] != right)
            return false;
    return true;
}
} // namespace

TEST_F(OfflineMixer, VolumeAndPanScaleEachSideAsExpected)
{
    const Handle stereo = Load(audiotest::ConstantStereoWav(44100, 1000, 8000, -4000));
    const Handle mono = Load(audiotest::MakeWav16(44100, 1, std::vector<std::int16_t>(1000, 10000)));
    struct Case
    {
        bool useMono;
        int volume;
        int pan;
        std::int16_t left;
        std::int16_t right;
    };
    // Pan lowers the side it moves away from and leaves the other at full level: pan 50 halves the
    // left 8000 to 4000 and keeps -4000 on the right. Volume multiplies both, so mono 10000 at
    // volume 25 and pan -50 gives 2500 left and 2500 * 0.5 = 1250 right. A pan of 150 acts like
    // 100.
    const Case cases[] = {
        {false, 100, 0, 8000, -4000}, {false, 50, 0, 4000, -2000},   {false, 100, -100, 8000, 0},
        {false, 100, 100, 0, -4000},  {false, 100, 50, 4000, -4000}, {false, 0, 0, 0, 0},
        {true, 100, 0, 10000, 10000}, {true, 25, -50, 2500, 1250},   {true, 100, 150, 0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan << (c.useMono ? " mono" : ""));
        const Handle channel = m_mixer.GetSampleChannel(c.useMono ? mono : stereo);
        ASSERT_TRUE(m_mixer.SetChannelAttributes(channel, kDefaultFrequency, c.volume, c.pan));
        ASSERT_TRUE(m_mixer.PlayChannel(channel, true));
        EXPECT_TRUE(AllEqual(Mix(200), c.left, c.right));
        // Without this stop the channel would still be playing and would add to the next case's
        // mix.
        m_mixer.StopChannel(channel);
    }
}

TEST_F(OfflineMixer, ChannelsAddUpAndClipToSixteenBits)
{
    const Handle loud = Load(audiotest::ConstantStereoWav(44100, 500, 20000, -20000));
    Play(loud);
    EXPECT_TRUE(AllEqual(Mix(10), 20000, -20000));
    // This takes a second channel of the same sample while the first still plays. The sum is 40000
    // and -40000, which must stop at the 16-bit limits; wrapping around would turn the loud sound
    // into one of the opposite sign.
    Play(loud);
    EXPECT_TRUE(AllEqual(Mix(10), 32767, -32768));
}

TEST_F(OfflineMixer, FrequencySetsPitchAndLength)
{
    // 4410 frames: 100 ms at the sample's own rate.
    struct Case
    {
        std::uint32_t sampleRate;
        int frequency;
        std::size_t expectedFrames;
    };
    // The output runs at 44100 frames per second, so the length is 4410 * 44100 / frequency: 2205
    // frames at 88200 and 8820 at 22050. With kDefaultFrequency the sample's own rate takes the
    // place of the frequency.
    const Case cases[] = {
        {44100, kDefaultFrequency, 4410}, {44100, 88200, 2205}, {44100, 22050, 8820},
        {22050, kDefaultFrequency, 8820}, {22050, 44100, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz played at " << c.frequency);
        const Handle sample = Load(audiotest::ConstantStereoWav(c.sampleRate, 4410, 1000, 1000));
        const Handle channel = m_mixer.GetSampleChannel(sample);
        ASSERT_TRUE(m_mixer.SetChannelAttributes(channel, c.frequency, kKeepVolume, kKeepPan));
        ASSERT_TRUE(m_mixer.PlayChannel(channel, false));
        EXPECT_EQ(FramesUntilStopped(channel, 20000), c.expectedFrames);
        EXPECT_TRUE(AllEqual(Mix(5), 0, 0));
        // The attributes report the rate really in use, so a channel set to kDefaultFrequency
        // answers with its sample's rate and not with that constant.
        EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->frequency,
                  c.frequency == kDefaultFrequency ? int(c.sampleRate) : c.frequency);
    }
}

TEST_F(OfflineMixer, SlowerPlaybackInterpolatesBetweenFrames)
{
    const Handle sample = Load(audiotest::MakeWav16(44100, 1, {0, 1000, 3000, 3000}));
    const Handle channel = m_mixer.GetSampleChannel(sample);
    m_mixer.SetChannelAttributes(channel, 22050, kKeepVolume, kKeepPan);
    m_mixer.PlayChannel(channel, true);
    const std::vector<std::int16_t> out = Mix(6);
    // At half speed the read position moves 0.5 per output frame: 0, 0.5, 1, 1.5, 2, 2.5. Position
    // 1.5 lies midway between 1000 and 3000 and gives 2000. Six frames end before the last source
    // frame, so the end of the sample plays no part.
    const std::int16_t expected[] = {0, 500, 1000, 2000, 3000, 3000};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[std::size_t(i) * 2], expected[i]) << "frame " << i;
}

TEST_F(OfflineMixer, VolumeSlideReachesItsTargetOnTime)
{
    const Handle sample = Load(audiotest::ConstantStereoWav(44100, 441, 10000, 10000));
    const Handle channel = Play(sample);
    // The sample lasts 10 ms and the slide 100 ms, so without looping the channel would stop long
    // before the target is reached.
    m_mixer.SetChannelLooping(channel, true);
    // The slide keeps the rate when given a negative one, as volume-only callers pass, and pan below -100.
    ASSERT_TRUE(m_mixer.SlideChannelAttributes(channel, -441, 0, kKeepPan, 100));
    EXPECT_TRUE(m_mixer.IsChannelSliding(channel));

    Mix(2205); // half of 100 ms
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->volume, 50);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->frequency, 44100);
    EXPECT_TRUE(m_mixer.IsChannelSliding(channel));
    const std::vector<std::int16_t> middle = Mix(1);
    EXPECT_NEAR(middle[0], 5000, 10);
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Playing);

    // With the 2205 frames and the single one above, this makes 4410 frames, exactly 100 ms. A
    // slide that ends even one frame late is still reported as sliding here.
    Mix(2204);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->volume, 0);
    EXPECT_FALSE(m_mixer.IsChannelSliding(channel));
    // Silent but still playing: a slide to 0 does not stop the channel.
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Playing);
    EXPECT_TRUE(AllEqual(Mix(100), 0, 0));
}

TEST_F(OfflineMixer, SlidesMoveEachAttributeOnItsOwn)
{
    const Handle sample = Load(audiotest::ConstantStereoWav(22050, 441, 10000, 10000));
    const Handle channel = Play(sample);
    m_mixer.SetChannelLooping(channel, true);
    ASSERT_TRUE(m_mixer.SlideChannelAttributes(channel, 44100, kKeepVolume, kKeepPan, 1000));
    // The second slide names just the pan, and its keep values must not end the frequency slide
    // already running. After 22050 frames, or 500 ms, the frequency is halfway, 22050 + 22050 / 2
    // = 33075, while the pan has arrived at 100.
    ASSERT_TRUE(m_mixer.SlideChannelAttributes(channel, kKeepFrequency, kKeepVolume, 100, 500));
    Mix(22050);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->frequency, 33075);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->pan, 100);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->volume, 100);
    // Setting an attribute ends its slide; a slide of 0 ms sets at once.
    ASSERT_TRUE(m_mixer.SetChannelAttributes(channel, 30000, kKeepVolume, kKeepPan));
    // The pan slide finished earlier, so the frequency slide was the last one running, and setting
    // the frequency ended it.
    EXPECT_FALSE(m_mixer.IsChannelSliding(channel));
    ASSERT_TRUE(m_mixer.SlideChannelAttributes(channel, kKeepFrequency, 20, -100, 0));
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->volume, 20);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->pan, -100);
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->frequency, 30000);
}

TEST_F(OfflineMixer, StopPauseAndResume)
{
    // Each frame has its own value, so a mixed value tells which position was read. Index 2 of a
    // two-frame mix is the left side of the second frame, hence 200.
    const Handle sample = Load(audiotest::MakeWav16(44100, 1, {100, 200, 300, 400, 500, 600}));
    const Handle channel = Play(sample);
    EXPECT_EQ(Mix(2)[2], 200);
    ASSERT_TRUE(m_mixer.PauseChannel(channel));
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Paused);
    EXPECT_TRUE(AllEqual(Mix(10), 0, 0));
    // The position counts source frames and must stay at 2 although ten frames were mixed during
    // the pause.
    EXPECT_EQ(*m_mixer.GetSamplePosition(channel), 2u);
    // Pausing twice is an error, NoPlay, and not a silent success; the channel stays paused and
    // can still be resumed.
    EXPECT_FALSE(m_mixer.PauseChannel(channel));
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::NoPlay);

    ASSERT_TRUE(m_mixer.PlayChannel(channel, false)); // resumes where it paused
    EXPECT_EQ(Mix(1)[0], 300);
    ASSERT_TRUE(m_mixer.StopChannel(channel));
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Stopped);
    EXPECT_TRUE(AllEqual(Mix(3), 0, 0));
    ASSERT_TRUE(m_mixer.PlayChannel(channel, false)); // a stopped channel starts from the beginning
    EXPECT_EQ(Mix(1)[0], 100);
    // The channel is playing at its second frame here. With restart set it must go back to the
    // first, where false would carry on.
    ASSERT_TRUE(m_mixer.PlayChannel(channel, true));
    EXPECT_EQ(Mix(1)[0], 100);

    // Stopping the sample has to reach the channels made from it, here the one still playing.
    ASSERT_TRUE(m_mixer.StopSample(sample));
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Stopped);
}

TEST_F(OfflineMixer, LoopingSampleWrapsAround)
{
    const Handle sample = Load(audiotest::MakeWav16(44100, 1, {1, 2, 3}));
    const Handle channel = m_mixer.GetSampleChannel(sample);
    m_mixer.SetChannelLooping(channel, true);
    m_mixer.PlayChannel(channel, true);
    const std::vector<std::int16_t> out = Mix(7);
    // Seven frames cross the end of the three-frame sample twice, so a frame dropped or repeated
    // at the seam shifts the values after it.
    const std::int16_t expected[] = {1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[std::size_t(i) * 2], expected[i]);
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Playing);
    EXPECT_TRUE(m_mixer.GetChannelInfo(channel)->looping);
}

TEST_F(OfflineMixer, MasterAndGroupVolumesScaleOnlyTheMix)
{
    const Handle sample = Load(audiotest::ConstantStereoWav(44100, 1000, 8000, 8000));
    const Handle channel = Play(sample);
    ASSERT_TRUE(m_mixer.SetMasterVolume(50));
    EXPECT_TRUE(AllEqual(Mix(10), 4000, 4000));
    EXPECT_EQ(m_mixer.GetChannelAttributes(channel)->volume, 100);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Samples), 100);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 100);

    // The volumes multiply: 8000 at master 50 and group 50 is 8000 * 0.5 * 0.5 = 2000. None of
    // them changes another's stored value, so the channel still reports 100.
    ASSERT_TRUE(m_mixer.SetGlobalVolume(VolumeGroup::Samples, 50));
    EXPECT_TRUE(AllEqual(Mix(10), 2000, 2000));
    ASSERT_TRUE(m_mixer.SetGlobalVolume(VolumeGroup::Music, 0)); // samples do not belong to it
    EXPECT_TRUE(AllEqual(Mix(10), 2000, 2000));
    EXPECT_EQ(m_mixer.GetMasterVolume(), 50);

    // Volumes outside 0 to 100 are refused and the old value stays, unlike a pan out of range,
    // which is accepted and limited.
    EXPECT_FALSE(m_mixer.SetMasterVolume(101));
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::IllegalParam);
    EXPECT_FALSE(m_mixer.SetGlobalVolume(VolumeGroup::Samples, -1));
    EXPECT_EQ(m_mixer.GetMasterVolume(), 50);
}

TEST_F(OfflineMixer, BusyPlaybacksFollowTheSamplesOverrideRule)
{
    const Bytes file = audiotest::ConstantStereoWav(44100, 1000, 100, 100);
    const Handle overriding = Load(file, 3, SampleOverride::LongestPlaying);
    std::vector<Handle> channels;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(Play(overriding));
        // Mixing between the starts gives the channels different ages: 30, 20 and 10 frames after
        // the loop. That makes the first one clearly the longest playing, and so the one to be
        // taken over.
        Mix(10);
    }
    // A fourth start takes over the first, which is gone for good.
    const Handle fourth = Play(overriding);
    // For a handle that has been taken over, IsChannelActive answers Stopped, as for a channel
    // that ended normally. The failing attribute call with BadHandle is what tells the two apart.
    EXPECT_EQ(m_mixer.IsChannelActive(channels[0]), ChannelState::Stopped);
    EXPECT_FALSE(m_mixer.GetChannelAttributes(channels[0]).has_value());
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::BadHandle);
    EXPECT_EQ(m_mixer.IsChannelActive(channels[1]), ChannelState::Playing);
    EXPECT_EQ(m_mixer.IsChannelActive(fourth), ChannelState::Playing);
    // The second argument asks for a free slot without taking over a busy one. All three slots are
    // playing, so this fails even though the sample's own rule would allow it.
    EXPECT_EQ(m_mixer.GetSampleChannel(overriding, true), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::NoChannel);

    const Handle strict = Load(file, 1, SampleOverride::None);
    const Handle only = Play(strict);
    EXPECT_EQ(m_mixer.GetSampleChannel(strict), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::NoChannel);
    // Once it has finished, its slot is free again.
    FramesUntilStopped(only, 2000);
    EXPECT_NE(m_mixer.GetSampleChannel(strict), kNoHandle);
}

TEST_F(OfflineMixer, ChannelInfoAndFreedSamples)
{
    const Handle sample = Load(audiotest::MakeWav16(22050, 1, {1, 2, 3, 4}), 2);
    const SampleInfo sampleInfo = *m_mixer.GetSampleInfo(sample);
    EXPECT_EQ(sampleInfo.frequency, 22050);
    EXPECT_EQ(sampleInfo.sourceChannels, 1);
    EXPECT_EQ(sampleInfo.frames, 4u);
    EXPECT_EQ(sampleInfo.maxPlaybacks, 2);

    const Handle channel = Play(sample);
    const ChannelInfo info = *m_mixer.GetChannelInfo(channel);
    EXPECT_EQ(info.type, ChannelType::Sample);
    EXPECT_EQ(info.defaultFrequency, 22050);
    EXPECT_EQ(info.sample, sample);
    EXPECT_FALSE(info.looping);

    // Freeing a sample also ends its channels: their handles stop working at once, even in the
    // middle of playback, and a second free of the same sample fails.
    ASSERT_TRUE(m_mixer.FreeSample(sample));
    EXPECT_FALSE(m_mixer.GetChannelInfo(channel).has_value());
    EXPECT_EQ(m_mixer.IsChannelActive(channel), ChannelState::Stopped);
    EXPECT_FALSE(m_mixer.PlayChannel(channel, true));
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::BadHandle);
    EXPECT_EQ(m_mixer.GetSampleChannel(sample), kNoHandle);
    EXPECT_FALSE(m_mixer.FreeSample(sample));
}

TEST_F(OfflineMixer, BrokenFilesGiveErrorsAndLoadNothing)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("md-audio-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string garbagePath = (folder / "garbage.ogg").string();
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before it is loaded.
    std::ofstream(garbagePath, std::ios::binary) << "OggS but nothing more";

    EXPECT_EQ(m_mixer.LoadSample((folder / "missing.wav").string(), 3, SampleOverride::LongestPlaying), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::FileOpen);
    EXPECT_NE(AudioMixer::GetLastErrorMessage().find("missing.wav"), std::string::npos);

    // This file can be opened but not decoded, so the error is FileFormat and not FileOpen. The
    // message must name both the file and the format that was tried.
    EXPECT_EQ(m_mixer.LoadSample(garbagePath, 3, SampleOverride::LongestPlaying), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::FileFormat);
    EXPECT_NE(AudioMixer::GetLastErrorMessage().find("garbage.ogg: OGG"), std::string::npos);

    Bytes module = audiotest::MakeModule();
    module.resize(1000);
    const Bytes wav = audiotest::MakeWav16(44100, 1, {1, 2});
    struct Case
    {
        const char* name;
        Bytes file;
    };
    // The WAV file is well formed but no module, so the music loader must refuse it too and not
    // fall back to the sample decoders.
    const Case musicCases[] = {
        {"empty", {}}, {"cut-off module", module}, {"a WAV file", wav}, {"text", Bytes(2000, 'x')}};
    for (const Case& c : musicCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_mixer.LoadMusicFromMemory(c.file.data(), c.file.size(), {}), kNoHandle);
        EXPECT_EQ(AudioMixer::GetLastError(), AudioError::FileFormat);
        // rfind with start 0 can match just at the front, so this checks that the message begins
        // with "module: ".
        EXPECT_EQ(AudioMixer::GetLastErrorMessage().rfind("module: ", 0), 0u);
    }
    EXPECT_EQ(m_mixer.LoadMusic((folder / "missing.mo3").string(), {}), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::FileOpen);
    std::filesystem::remove_all(folder);
}

TEST_F(OfflineMixer, ModulePositionFollowsRowsAndOrders)
{
    const Bytes file = audiotest::MakeModule();
    const Handle music = m_mixer.LoadMusicFromMemory(file.data(), file.size(), {});
    ASSERT_NE(music, kNoHandle) << AudioMixer::GetLastErrorMessage();
    EXPECT_EQ(m_mixer.GetChannelInfo(music)->type, ChannelType::Music);
    EXPECT_EQ(m_mixer.GetChannelAttributes(music)->frequency, kOutputRate);
    EXPECT_EQ(*m_mixer.GetMusicTempo(music), 125);
    // With a scaler of 100 scaledRow is the row times 100 plus the fraction of the row already
    // played, so 50 means halfway through row 0.
    ASSERT_TRUE(m_mixer.SetMusicPositionScaler(music, 100));
    EXPECT_EQ(m_mixer.GetMusicPosition(music)->Packed(), 0u);
    EXPECT_EQ(m_mixer.IsChannelActive(music), ChannelState::Stopped);
    ASSERT_TRUE(m_mixer.PlayChannel(music, true));

    // Rows of the first order last 120 ms (5292 frames), of the second 100 ms (4410 frames); the first tick of the
    // row that changes the tempo still runs at the old one, so that row lasts 4557 frames.
    struct Case
    {
        std::size_t atFrame;
        int order;
        int scaledRow;
        int tempo;
    };
    // Frame 18522 is 3.5 rows of 5292, hence 350. The second order starts at 4 * 5292 = 21168, and
    // its first row takes 4557 frames. Another 1102 frames are a quarter of the next 4410-frame
    // row, giving 125; two whole rows and 3307 frames reach three quarters of row 3, giving 375.
    const Case cases[] = {
        {2646, 0, 50, 125},
        {18522, 0, 350, 125},
        {21168 + 4557 + 1102, 1, 125, 150},
        {21168 + 4557 + 2 * 4410 + 3307, 1, 375, 150},
    };
    std::size_t mixed = 0;
    bool heard = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atFrame);
        // atFrame counts from the start of the song, so only the difference to what has been mixed
        // already is added.
        for (const std::int16_t value : Mix(c.atFrame - mixed))
            heard = heard || value != 0;
        mixed = c.atFrame;
        const MusicPosition position = *m_mixer.GetMusicPosition(music);
        EXPECT_EQ(position.order, c.order);
        EXPECT_NEAR(position.scaledRow, c.scaledRow, 3);
        EXPECT_EQ(position.Packed() >> 16, std::uint32_t(position.scaledRow));
        EXPECT_EQ(*m_mixer.GetMusicTempo(music), c.tempo);
        EXPECT_EQ(m_mixer.IsChannelActive(music), ChannelState::Playing);
    }
    EXPECT_TRUE(heard);

    // The song's last row ends at frame 38955 and it does not loop; libopenmpt lets it end within one row after.
    Mix(38955 - mixed - 200);
    EXPECT_EQ(m_mixer.IsChannelActive(music), ChannelState::Playing);
    // From 200 frames before the last row's end this goes to that end, through the one row of
    // delay allowed to the library, and 200 frames beyond.
    Mix(200 + 4410 + 200);
    EXPECT_EQ(m_mixer.IsChannelActive(music), ChannelState::Stopped);
    EXPECT_TRUE(AllEqual(Mix(100), 0, 0));

    // A restart begins at the top with the initial tempo.
    ASSERT_TRUE(m_mixer.PlayChannel(music, true));
    // The tempo is read before anything is mixed, so the restart itself must have reset it from
    // 150.
    EXPECT_EQ(*m_mixer.GetMusicTempo(music), 125);
    Mix(2646);
    EXPECT_NEAR(m_mixer.GetMusicPosition(music)->scaledRow, 50, 3);
    ASSERT_TRUE(m_mixer.FreeMusic(music));
    EXPECT_FALSE(m_mixer.GetMusicPosition(music).has_value());
}

TEST_F(OfflineMixer, LoopingModuleKeepsPlayingAndFollowsItsVolumes)
{
    const Bytes file = audiotest::MakeModule();
    const Handle music = m_mixer.LoadMusicFromMemory(file.data(), file.size(), {true, true});
    ASSERT_NE(music, kNoHandle);
    ASSERT_TRUE(m_mixer.PlayChannel(music, false));
    // This ends 6615 frames after the song's first pass. That falls in row 1 of the first order
    // whether its rows now last 5292 frames or 4410. No scaler was set, so scaledRow counts whole
    // rows.
    Mix(38955 + 4410 + 2205);
    EXPECT_EQ(m_mixer.IsChannelActive(music), ChannelState::Playing);
    EXPECT_EQ(m_mixer.GetMusicPosition(music)->order, 0);
    EXPECT_EQ(m_mixer.GetMusicPosition(music)->scaledRow, 1);

    // Each call mixes another 2000 frames and so moves the song on; the result is the peak of
    // either side, widened to int before the absolute value so that -32768 does not overflow.
    const auto loudest = [this] {
        int peak = 0;
        for (const std::int16_t value : Mix(2000))
            peak = std::max(peak, std::abs(int(value)));
        return peak;
    };
    EXPECT_GT(loudest(), 1000);
    m_mixer.SetGlobalVolume(VolumeGroup::Music, 0);
    EXPECT_EQ(loudest(), 0);
    m_mixer.SetGlobalVolume(VolumeGroup::Music, 100);
    m_mixer.SetChannelAttributes(music, kDefaultFrequency, 0, kKeepPan);
    EXPECT_EQ(loudest(), 0);
    // A volume-only slide back up, with the rate untouched.
    m_mixer.SlideChannelAttributes(music, -441, 100, -1, 3000);
    Mix(132300 + 64); // 3000 ms
    EXPECT_EQ(m_mixer.GetChannelAttributes(music)->volume, 100);
    EXPECT_EQ(m_mixer.GetChannelAttributes(music)->frequency, kOutputRate);
    EXPECT_GT(loudest(), 1000);

    // Wrong kinds of handle and arguments.
    EXPECT_FALSE(m_mixer.GetSamplePosition(music).has_value());
    // The handle is valid but belongs to music, so the error is IllegalType and not BadHandle.
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::IllegalType);
    EXPECT_FALSE(m_mixer.SetMusicPositionScaler(music, 0));
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::IllegalParam);
}

TEST(AudioMixer, NothingWorksBeforeInitAndMixingIsSilent)
{
    AudioMixer mixer;
    const Bytes wav = audiotest::MakeWav16(44100, 1, {1000, 1000});
    EXPECT_EQ(mixer.LoadSampleFromMemory(wav.data(), wav.size(), 1, SampleOverride::None), kNoHandle);
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::Init);
    EXPECT_FALSE(mixer.Start());
    EXPECT_EQ(mixer.GetOutputKind(), OutputKind::None);
    // The buffer starts out non-zero, so a mixer that is not initialised has to write the silence
    // itself and cannot simply return.
    std::vector<std::int16_t> out(20, 7);
    mixer.MixInto(out.data(), 10);
    EXPECT_TRUE(AllEqual(out, 0, 0));
    EXPECT_EQ(AudioMixer::GetVersion(), 0x10002u);

    ASSERT_TRUE(mixer.Init({OutputMode::Offline}));
    // A second Init is refused and must leave the running mixer as it was: the load that follows
    // still works.
    EXPECT_FALSE(mixer.Init({OutputMode::Offline}));
    EXPECT_EQ(AudioMixer::GetLastError(), AudioError::Already);
    const Handle sample = mixer.LoadSampleFromMemory(wav.data(), wav.size(), 1, SampleOverride::None);
    ASSERT_NE(sample, kNoHandle);
    // Pausing the output stops time for every channel.
    const Handle channel = mixer.GetSampleChannel(sample);
    mixer.PlayChannel(channel, true);
    ASSERT_TRUE(mixer.Pause());
    mixer.MixInto(out.data(), 10);
    EXPECT_TRUE(AllEqual(out, 0, 0));
    // Neither the mix before Init nor the paused one counts as time. The channel has not moved
    // either, so after Start the very first frame is heard.
    EXPECT_EQ(mixer.GetMixedFrames(), 0u);
    ASSERT_TRUE(mixer.Start());
    mixer.MixInto(out.data(), 1);
    EXPECT_EQ(out[0], 1000);

    mixer.Free();
    EXPECT_FALSE(mixer.IsInitialised());
    EXPECT_EQ(mixer.IsChannelActive(channel), ChannelState::Stopped);
}

namespace {
// Time passes for a 50 ms sample without anyone mixing by hand, and nothing waits for the output.
void ExpectTimePassesByItself(AudioMixer& mixer)
{
    const Bytes wav = audiotest::ConstantStereoWav(44100, 2205, 1000, 1000);
    const Handle sample = mixer.LoadSampleFromMemory(wav.data(), wav.size(), 1, SampleOverride::None);
    ASSERT_NE(sample, kNoHandle);
    const Handle channel = mixer.GetSampleChannel(sample);
    ASSERT_TRUE(mixer.PlayChannel(channel, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.IsChannelActive(channel) == ChannelState::Playing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(mixer.IsChannelActive(channel), ChannelState::Stopped);
    // The sample has 2205 frames at the output rate, so it cannot have ended properly before that
    // many were mixed.
    EXPECT_GE(mixer.GetMixedFrames(), 2205u);
}

using EnvironmentValue = testsupport::ScopedEnvironment;
} // namespace

TEST(AudioMixerOutput, DummyDriverRunsInRealTime)
{
    // SDL looks at this variable when its audio starts, so it has to be set before Init.
    EnvironmentValue driver("SDL_AUDIODRIVER", "dummy");
    AudioMixer mixer;
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(mixer.Init());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(mixer.GetOutputKind(), OutputKind::Device);
    ExpectTimePassesByItself(mixer);
}

TEST(AudioMixerOutput, UnavailableDriverFallsBackToASilentClock)
{
    EnvironmentValue driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioMixer mixer;
    const auto before = std::chrono::steady_clock::now();
    // A driver that cannot be opened is no error for the caller: Init succeeds, and soon, and the
    // silent clock keeps channels advancing and ending.
    ASSERT_TRUE(mixer.Init());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(mixer.GetOutputKind(), OutputKind::SilentClock);
    ExpectTimePassesByItself(mixer);
    // The pause holds time still.
    ASSERT_TRUE(mixer.Pause());
    // The count is read after Pause has returned and compared 50 ms later, so a block still being
    // mixed at that point would show up.
    const std::uint64_t paused = mixer.GetMixedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.GetMixedFrames(), paused);
    ASSERT_TRUE(mixer.Start());
}

TEST(AudioMixerOutput, OnlyOneMixerHoldsTheDeviceAndItCanBeReopened)
{
    EnvironmentValue driver("SDL_AUDIODRIVER", "dummy");
    AudioMixer first;
    AudioMixer second;
    ASSERT_TRUE(first.Init());
    // The device is already taken by the first mixer, yet this Init succeeds and runs on the
    // silent clock.
    ASSERT_TRUE(second.Init());
    EXPECT_EQ(first.GetOutputKind(), OutputKind::Device);
    EXPECT_EQ(second.GetOutputKind(), OutputKind::SilentClock);
    first.Free();
    // The second mixer must be freed as well, because Init on a running mixer fails. Its next Init
    // then finds the device released by the first.
    second.Free();
    ASSERT_TRUE(second.Init());
    EXPECT_EQ(second.GetOutputKind(), OutputKind::Device);
    ExpectTimePassesByItself(second);
}

TEST(AudioMixerOutput, CallsFromSeveralThreadsWhileTheOutputMixes)
{
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Init({OutputMode::Silent}));
    const Bytes wav = audiotest::ConstantStereoWav(44100, 441, 1000, 1000);
    const Handle sample = mixer.LoadSampleFromMemory(wav.data(), wav.size(), 3, SampleOverride::LongestPlaying);
    const Bytes module = audiotest::MakeModule();
    const Handle music = mixer.LoadMusicFromMemory(module.data(), module.size(), {true, true});
    ASSERT_NE(music, kNoHandle);
    mixer.PlayChannel(music, true);
    std::atomic<bool> stop{false};
    // Results are ignored on purpose. With three slots shared by two threads, the other one can
    // take over or stop a channel between any two calls, so failures are normal here. The test
    // looks for crashes, hangs and data races, and the changing round varies volumes, rates and
    // slide times, including slides of 0 ms.
    const auto hammer = [&](int seed) {
        int round = seed;
        while (!stop) {
            const Handle channel = mixer.GetSampleChannel(sample);
            mixer.SetChannelAttributes(channel, 0, round % 101, kKeepPan);
            mixer.PlayChannel(channel, true);
            mixer.SlideChannelAttributes(channel, 30000 + round % 1000, 0, -1, round % 20);
            mixer.IsChannelActive(channel);
            mixer.GetMusicPosition(music);
            mixer.SlideChannelAttributes(music, -1, round % 101, -1, 5);
            if (round % 7 == 0)
                mixer.StopSample(sample);
            ++round;
        }
    };
    std::thread worker(hammer, 1);
    std::thread other(hammer, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    // Both threads have to finish before Free, since they use the mixer and the handles through
    // references to this function's locals.
    worker.join();
    other.join();
    EXPECT_GT(mixer.GetMixedFrames(), 0u);
    mixer.Free();
}
