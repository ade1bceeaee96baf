/*
 * Wraps a libopenmpt module and counts how far the song has moved into its current row. Render and
 * Skip both advance the song in pieces, add the frames played to m_framesIntoRow and then call
 * NoteRow, which sets the count back to 0 when the row has changed. Position turns that count into
 * a fraction of a row. Render and Skip may be mixed freely on one song, as both count in frames at
 * kOutputRate.
 */
#include "platform/audio/ModulePlayer.h"

#include <algorithm>
#include <array>
#include <libopenmpt/libopenmpt.h>

namespace platform::audio {
namespace {
// Rendering in short pieces lets the row position be told to within this many frames (1.5 ms).
constexpr std::size_t kRenderPiece = 64;
// libopenmpt's lowest rate: the song advances row by row just the same, with a sixth of the mixing.
constexpr std::uint64_t kSkipRate = 8000;
} // namespace

void ModulePlayer::Deleter::operator()(openmpt_module* module) const
{
    openmpt_module_destroy(module);
}

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const std::uint8_t* bytes, std::size_t size, std::string& error)
{
    error.clear();
    if (bytes == nullptr || size == 0) {
        error = "module: the file is empty";
        return nullptr;
    }
    int code = 0;
    const char* message = nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes, size, openmpt_log_func_silent, nullptr, openmpt_error_func_store, nullptr, &code, &message, nullptr);
    if (module == nullptr) {
        error = "module: ";
        error += message != nullptr && *message != '\0' ? message : "not a tracker module libopenmpt can read";
        // The message belongs to the caller and is freed on both paths, here only after its text
        // has been copied.
        openmpt_free_string(message);
        return nullptr;
    }
    openmpt_free_string(message);
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<ModulePlayer>(new ModulePlayer(module));
}

ModulePlayer::ModulePlayer(openmpt_module* module) : m_module(module)
{
    NoteRow();
    m_framesIntoRow = 0;
}

ModulePlayer::~ModulePlayer() = default;

void ModulePlayer::SetLooping(bool loop)
{
    // A repeat count of -1 loops without end, 0 plays the song once.
    openmpt_module_set_repeat_count(m_module.get(), loop ? -1 : 0);
}

void ModulePlayer::SetVolumeRamping(bool on)
{
    // -1 is libopenmpt's default ramping, 0 none.
    openmpt_module_set_render_param(m_module.get(), OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, on ? -1 : 0);
}

void ModulePlayer::Restart()
{
    openmpt_module_set_position_seconds(m_module.get(), 0.0);
    NoteRow();
    // NoteRow clears the count only when the row changes, so a restart from within the first row
    // needs this.
    m_framesIntoRow = 0;
}

// For 150 frames this reads pieces of 64, 64 and 22. A short piece means the song has ended, and
// what was read before it still counts.
std::size_t ModulePlayer::Render(float* interleaved, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t piece = std::min(kRenderPiece, frames - done);
        const std::size_t got =
            openmpt_module_read_interleaved_float_stereo(m_module.get(), kOutputRate, piece, interleaved + done * 2);
        done += got;
        m_framesIntoRow += got;
        NoteRow();
        if (got < piece)
            break;
    }
    return done;
}

std::size_t ModulePlayer::Skip(std::size_t frames)
{
    std::array<float, kRenderPiece * 2> scratch{};
    std::size_t done = 0;
    while (done < frames) {
        // One piece is as many output frames as fit into kRenderPiece low-rate frames. Even with
        // the remainder carried over, low stays within kRenderPiece and so within scratch.
        const std::size_t piece = std::min(kRenderPiece * kOutputRate / kSkipRate, frames - done);
        // Carries the part of a low-rate frame that is left over, so many short skips do not
        // drift. At an output rate of 44100, a piece of 352 frames reads 63 and leaves 37700 owed,
        // and the next one reads 64.
        m_skipOwed += piece * kSkipRate;
        const auto low = std::size_t(m_skipOwed / kOutputRate);
        m_skipOwed %= kOutputRate;
        const std::size_t got =
            low == 0 ? 0 : openmpt_module_read_interleaved_float_stereo(m_module.get(), kSkipRate, low, scratch.data());
        if (got < low) {
            // At the song's end, converts the frames really read back to the output rate.
            const auto played = std::size_t(got * kOutputRate / kSkipRate);
            done += played;
            m_framesIntoRow += played;
            NoteRow();
            break;
        }
        done += piece;
        m_framesIntoRow += piece;
        NoteRow();
    }
    return done;
}

// Must run after the frames are counted: a piece that enters a new row then leaves the count at 0,
// not at the piece's length.
void ModulePlayer::NoteRow()
{
    const int order = openmpt_module_get_current_order(m_module.get());
    const int row = openmpt_module_get_current_row(m_module.get());
    if (order != m_order || row != m_row) {
        m_order = order;
        m_row = row;
        m_framesIntoRow = 0;
    }
}

int ModulePlayer::Tempo() const
{
    return openmpt_module_get_current_tempo(m_module.get());
}

// A scaler below 1 is taken as 1, and negative orders or rows as 0. At tempo 125 and speed 6 a row
// lasts 0.12 seconds, or 5292 frames at a rate of 44100; 2646 frames into row 10 with scaler 4
// gives 40 + 2 = 42.
MusicPosition ModulePlayer::Position(int scaler) const
{
    scaler = std::max(scaler, 1);
    MusicPosition position;
    position.order = std::max(m_order, 0);
    position.scaledRow = std::max(m_row, 0) * scaler;
    const int tempo = openmpt_module_get_current_tempo(m_module.get());
    const int speed = openmpt_module_get_current_speed(m_module.get());
    if (tempo > 0 && speed > 0 && scaler > 1) {
        // A tick lasts 2.5 / tempo seconds and a row `speed` ticks.
        const double rowFrames = double(speed) * 2.5 / double(tempo) * kOutputRate;
        const int part = int(double(m_framesIntoRow) / rowFrames * scaler);
        // Keeps the fraction inside its row, even when more frames have been counted than the
        // calculated row length.
        position.scaledRow += std::clamp(part, 0, scaler - 1);
    }
    return position;
}
} // namespace platform::audio
