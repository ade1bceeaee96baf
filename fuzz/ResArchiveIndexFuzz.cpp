// The graphics cache's index comes from disk, where crashes and players damage it: any bytes as
// "Indexv2" must end in an archive that either loaded or was reset to empty, never in a crash or an
// allocation the file cannot justify.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/ResArchiver.h"
#include "fuzz/ScratchFolder.h"

namespace {

const std::string& Folder()
{
    static const fuzzsupport::ScratchFolder folder("marrowdale-indexfuzz");
    return folder.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    std::ofstream(folder + "Indexv2", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::ofstream(folder + "Resources", std::ios::binary | std::ios::trunc);

    GFX::TResArchiver archive(folder);
    const bool loaded = archive.Open();
    // Every entry points into "Resources", which is empty: only an empty index can load.
    if (loaded && archive.GetImageCount() != 0)
        __builtin_trap();
    if (!loaded && (archive.GetImageCount() != 0 || std::filesystem::exists(folder + "Indexv2")))
        __builtin_trap();
    return 0;
}
