#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioTypes.h"

struct openmpt_module;

namespace platform::audio {
// One tracker module (MOD, XM, IT, S3M, MO3 and the other formats libopenmpt reads), rendered on demand at
// kOutputRate, with its position tracked to a fraction of a row. Not thread-safe: the mixer calls it under
// its own lock.
class ModulePlayer
{
public:
    // nullptr when libopenmpt cannot read the data; error then says why.
    static std::unique_ptr<ModulePlayer> Load(const std::uint8_t* bytes, std::size_t size, std::string& error);
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    void SetLooping(bool loop);
    void SetVolumeRamping(bool on);
    // Back to the start of the song, with its initial tempo and speed.
    void Restart();

    // Renders up to `frames` interleaved stereo frames in −1 … 1; fewer, down to 0, once a song that does not
    // loop has ended.
    std::size_t Render(float* interleaved, std::size_t frames);
    // Plays `frames` frames (at kOutputRate) into nothing: rows, ticks and the song's end pass as in Render,
    // but the voices are mixed at a low rate. Returns fewer once a song that does not loop has ended.
    std::size_t Skip(std::size_t frames);

    // The current tempo in beats per minute as the tracker counts it (125 is the classic default).
    int Tempo() const;
    // The current position; scaler is the number of units a row is divided into (at least 1).
    MusicPosition Position(int scaler) const;

private:
    struct Deleter
    {
        void operator()(openmpt_module* module) const;
    };
    explicit ModulePlayer(openmpt_module* module);
    void NoteRow();

    std::unique_ptr<openmpt_module, Deleter> m_module;
    int m_order = 0;
    int m_row = 0;
    std::uint64_t m_framesIntoRow = 0;
    // Frames at the low rate owed to Skip, in units of 1 / kOutputRate.
    std::uint64_t m_skipOwed = 0;
};
} // namespace platform::audio
