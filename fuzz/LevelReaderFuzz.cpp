// Level files come from the levels folder and from suspended games, which players copy, edit and
// damage. Whatever the bytes, reading must end in a board or a TLevelLoadError, never in a crash,
// a hang or an unbounded allocation; a board that was read must write a text that reads back the same.
//
// The first byte chooses the layer the rest enters at: even values the stored file (Base64,
// Blowfish, Base64, zlib, then the text), odd values the level text itself, so the fuzzer also
// reaches the text reader without having to forge the cipher. Bit 1 chooses reading with marks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/datafiles/Compressor.h"
#include "engine/foundation/BlowFish.h"
#include "game/model/Board.h"
#include "game/model/LevelFile.h"
#include "game/model/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once: the key schedule is the costly part of the cipher.
    static const TMSVCGlobalBlowFish cipher;
    static const GFX::TGlobalCompressor compressor;
    if (size == 0)
        return 0;
    const bool plainText = (data[0] & 1) != 0;
    const bool withMarks = (data[0] & 2) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    NoNo::TBoard board;
    try {
        const std::string text = plainText ? std::string(input) : NoNo::DecipherLevelText(input);
        NoNo::ReadLevelText(board, text, withMarks);
    } catch (const NoNo::TLevelLoadError&) {
        return 0;
    }
    const int32_t side = withMarks ? NoNo::kMaxSuspendedSide : NoNo::kMaxLevelSide;
    if (board.GetWidth() < 1 || board.GetWidth() > side || board.GetHeight() < 1 || board.GetHeight() > side)
        __builtin_trap();

    const std::string written = NoNo::BuildLevelText(board, withMarks);
    NoNo::TBoard again;
    NoNo::ReadLevelText(again, NoNo::DecipherLevelText(NoNo::EncipherLevelText("fuzz", written)), withMarks);
    if (NoNo::BuildLevelText(again, withMarks) != written)
        __builtin_trap();
    return 0;
}
