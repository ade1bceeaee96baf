// Profile files come from disk, where crashes, full disks and other programs damage them: any bytes
// must be rejected with the archive's own error, never read past their end or allocate beyond what
// they could hold. What is read is written back and reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/ProfileArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NoNo::TProgressRecord record;
    try {
        record = NoNo::ProfileArchive::Read(bytes);
    } catch (const NoNo::TProfileArchiveException&) {
        return 0;
    }
    // The reader converts older versions and pads the help counts; the written form is the
    // current one, which must read back unchanged.
    const std::string written = NoNo::ProfileArchive::Write(record);
    const NoNo::TProgressRecord again = NoNo::ProfileArchive::Read(written);
    if (!(again == record)) {
        // Only the pass-count normalisation of the writer's reader may differ.
        for (auto& entry : record.profiles)
            NoNo::NormaliseQuestCycle(entry.second);
        if (!(again == record))
            __builtin_trap();
    }
    return 0;
}
