// The graphics cache's image store ("Resources") comes from disk, where a crash, a full disk or a
// player may have changed any byte. The index stays whole here and the store is damaged: every image
// must then either read back as the image the index records or be refused, never drawn from stray
// bytes or read past its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/ResArchiver.h"
#include "fuzz/ScratchFolder.h"

namespace {

struct Template
{
    std::string folder;
    std::string index;
    std::string resources;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An archive of two small images of different depths, made once.
const Template& MakeTemplate()
{
    static const Template made = [] {
        static const fuzzsupport::ScratchFolder scratch("marrowdale-storefuzz");
        const std::string& folder = scratch.Path();
        {
            GFX::TResArchiver archive(folder);
            archive.Open();
            GFX::TMyFIPImage first;
            GFX::TMyFIPImage second;
            first.SetSize(7, 5, 32);
            second.SetSize(4, 6, 24);
            for (GFX::TMyFIPImage* image : {&first, &second})
                for (int y = 0; y < image->GetHeight(); ++y)
                    for (int x = 0; x < image->GetPitch(); ++x)
                        image->GetBits()[y * image->GetPitch() + x] = BYTE(x * 5 + y * 11);
            if (!archive.AddImage("first", first) || !archive.AddImage("second", second))
                std::abort();
        }
        return Template{folder, ReadAll(folder + "Indexv2"), ReadAll(folder + "Resources")};
    }();
    return made;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

// The input edits the template's store: the first byte may cut it short, then every three bytes set one
// byte (a 16-bit position and the new value).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Template& store = MakeTemplate();
    std::string resources = store.resources;
    if (size > 0 && (data[0] & 1) != 0)
        resources.resize(resources.size() - std::min<size_t>(resources.size(), data[0] >> 1));
    for (size_t at = 1; at + 3 <= size && !resources.empty(); at += 3)
        resources[(size_t(data[at]) | size_t(data[at + 1]) << 8) % resources.size()] = char(data[at + 2]);
    WriteAll(store.folder + "Indexv2", store.index);
    WriteAll(store.folder + "Resources", resources);

    GFX::TResArchiver archive(store.folder);
    if (!archive.Open())
        return 0;
    const bool intact = archive.VerifyStoredImages();
    bool allRead = true;
    for (const char* name : {"first", "second"}) {
        GFX::TMyFIPImage image;
        try {
            archive.LoadImage(name, image);
        } catch (const ParseException&) {
            allRead = false;
            continue;
        }
        const GFX::FIPImageDimensions& recorded = archive.GetDimensions(name);
        Check(image.GetWidth() == int(recorded.width) && image.GetHeight() == int(recorded.height) &&
              image.GetBitsPerPixel() == int(recorded.bitsPerPixel));
    }
    // A store that verifies reads whole; one that does not never reads whole.
    Check(intact == allRead);
    return 0;
}
