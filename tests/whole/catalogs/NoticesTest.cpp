#include <cstring>
#include <elf.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/DeferredLibraries.h"
#include "tests/support/ReadWholeFile.h"

// The notices shipped with the game name every library the two programs link, each with its licence:
// a library the linker adds shows up here before a player misses it in the notices.
namespace {

// The libraries a program names for the dynamic loader (its DT_NEEDED entries); empty when the file is
// no 64-bit ELF program.
std::vector<std::string> NeededLibraries(const std::string& program)
{
    std::vector<std::string> needed;
    Elf64_Ehdr header{};
    if (program.size() < sizeof header || std::memcmp(program.data(), ELFMAG, SELFMAG) != 0 ||
        program[EI_CLASS] != ELFCLASS64)
        return needed;
    std::memcpy(&header, program.data(), sizeof header);
    const auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        const std::size_t at = header.e_shoff + index * header.e_shentsize;
        if (index < header.e_shnum && at + sizeof s <= program.size())
            std::memcpy(&s, program.data() + at, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (std::size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, program.data() + at, sizeof entry);
            if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < program.size())
                needed.emplace_back(program.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}

// The name the notices give a library, by the start of its file name; the C and C++ runtimes that come
// with the system's compiler are not listed.
std::string NoticedName(const std::string& library)
{
    const struct
    {
        const char* fileStart;
        const char* name;
    } names[] = {
        {"libSDL-1.2", "SDL 1.2"},     {"libX11", "libX11"},
        {"libwx_", "wxWidgets"},       {"libfreeimageplus", "FreeImagePlus"},
        {"libfreeimage", "FreeImage"}, {"libboost_", "Boost"},
        {"libtinyxml", "TinyXML"},     {"libz.", "zlib"},
        {"libcurl", "libcurl"},        {"libvorbis", "libvorbis"},
        {"libogg", "libogg"},          {"libopenmpt", "libopenmpt"},
        {"libzip", "libzip"},          {"libagg", "Anti-Grain Geometry"},
        {"libgtk-3", "GTK 3"},         {"libjpeg.", "libjpeg-turbo"},
        {"libpng", "libpng"},          {"libtiff", "LibTIFF"},
        {"libopenjp2", "OpenJPEG"},    {"libwebp", "libwebp"},
        {"libraw", "LibRaw"},          {"libOpenEXR", "OpenEXR"},
        {"libIex", "OpenEXR"},         {"libIlmThread", "OpenEXR"},
        {"libImath", "Imath"},         {"libjpegxr", "jxrlib"},
        {"libjxrglue", "jxrlib"},      {"liblcms2", "Little CMS"},
        {"libasound", "ALSA"},         {"libpulse", "PulseAudio"},
        {"libcaca", "libcaca"},        {"libXext", "libXext"},
    };
    // The compiler's and the C library's own runtime; the sanitizers' only in the test build that checks with them.
    for (const char* runtime :
         {"libc.", "libm.", "libstdc++", "libgcc_s", "libgomp", "ld-linux", "libasan", "libubsan"})
        if (library.rfind(runtime, 0) == 0)
            return "";
    for (const auto& n : names)
        if (library.rfind(n.fileStart, 0) == 0)
            return n.name;
    return "(no name known for " + library + ": add it to the notices and here)";
}

// The libraries a program of ours uses: those it names for the loader, and for the game those it loads
// itself at their first call.
std::vector<std::string> UsedLibraries(const char* program)
{
    std::vector<std::string> used = NeededLibraries(testsupport::ReadWholeFile(program));
    if (std::string(program) == MARROWDALE_GAME_PROGRAM)
        for (const platform::DeferredLibrary library : platform::kDeferredLibraries)
            used.emplace_back(platform::DeferredLibraryFile(library));
    return used;
}

TEST(Notices, NameEveryLibraryTheGameAndTheCrashReportProgramLink)
{
    const std::string notices =
        testsupport::ReadWholeFile(std::filesystem::path(MARROWDALE_SOURCE_DIR) / "data/THIRD-PARTY-NOTICES.txt");
    ASSERT_FALSE(notices.empty());
    for (const char* program : {MARROWDALE_GAME_PROGRAM, MARROWDALE_KESTRANY_PROGRAM}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> needed = UsedLibraries(program);
        ASSERT_FALSE(needed.empty()) << "the program links the system's libraries";
        for (const std::string& library : needed) {
            const std::string name = NoticedName(library);
            if (!name.empty()) {
                EXPECT_NE(notices.find(name), std::string::npos) << library << " is used: the notices name " << name;
            }
        }
    }
}

// The system's copy of a library the game links, where the loader finds it; "" when none is there.
std::string SystemLibrary(const std::string& library)
{
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib", "/lib"})
        if (std::filesystem::exists(std::filesystem::path(folder) / library))
            return testsupport::ReadWholeFile(std::filesystem::path(folder) / library);
    return "";
}

// SDL is linked in from its archive, and the libraries of its sound back ends and text-mode video driver
// load at their first call: the program names none of them to the loader, which would load them (and
// some twenty of theirs) before the window can show.
TEST(Notices, TheGameNamesNeitherSdlNorItsSoundOrTextModeLibrariesToTheLoader)
{
    const std::vector<std::string> needed = NeededLibraries(testsupport::ReadWholeFile(MARROWDALE_GAME_PROGRAM));
    ASSERT_FALSE(needed.empty());
    for (const std::string& library : needed) {
        for (const char* start : {"libSDL", "libasound", "libpulse", "libcaca"})
            EXPECT_NE(library.rfind(start, 0), 0u) << library;
    }
}

// FreeImage loads the system's image libraries, and wxWidgets draws with GTK 3: the notices name them
// as well.
TEST(Notices, NameTheLibrariesFreeImageLoadsAndTheToolkitWxWidgetsDrawsWith)
{
    const std::string notices =
        testsupport::ReadWholeFile(std::filesystem::path(MARROWDALE_SOURCE_DIR) / "data/THIRD-PARTY-NOTICES.txt");
    int looked = 0;
    for (const std::string& library : UsedLibraries(MARROWDALE_GAME_PROGRAM)) {
        const bool image = library.rfind("libfreeimage.", 0) == 0;
        if (!image && library.rfind("libwx_gtk3u_core", 0) != 0)
            continue;
        SCOPED_TRACE(library);
        ++looked;
        for (const std::string& inner : NeededLibraries(SystemLibrary(library))) {
            if (!image && inner.rfind("libgtk-3", 0) != 0)
                continue;
            const std::string name = NoticedName(inner);
            if (!name.empty()) {
                EXPECT_NE(notices.find(name), std::string::npos) << library << " loads " << inner << ": name " << name;
            }
        }
    }
    EXPECT_EQ(looked, 2) << "FreeImage and wxWidgets' core";
    EXPECT_NE(notices.find("/usr/share/doc/<package>/copyright"), std::string::npos) << "where the licence texts are";
}

} // namespace
