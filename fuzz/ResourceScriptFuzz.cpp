// Resource scripts come from the data folder, which players and modders edit. Whatever a ".krc" file
// holds, the script parser must end in a processed script or in its error path (here a rebuild hook
// that declines), never in a crash, a hang or an unbounded allocation. The hooks only count: no image
// is read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/resources/ScriptParser.h"
#include "fuzz/ScratchFolder.h"

namespace {

// The folder each input is written to as "fuzz.krc"; removed when the fuzzer ends.
const std::string& FolderPath()
{
    static const fuzzsupport::ScratchFolder folder("resource_script_fuzz");
    return folder.Path();
}

class TCountingParser : public GFX::TScriptParser
{
public:
    using TScriptParser::TScriptParser;

    int hooks = 0;
    int rebuilds = 0;

protected:
    void ProcessJPGDIBResNode(const std::string&, int16_t, const std::string&, int32_t, GFX::TBlitMode,
                              const std::string&) override
    {
        ++hooks;
    }
    void ProcessBMPAnimationNode(const TiXmlElement&) override { ++hooks; }
    void ProcessGIFAnimationNode(const TiXmlElement&) override { ++hooks; }
    void ProcessTransformAnimationNode(const TiXmlElement& element) override
    {
        ParsePlayMode(GetStringAttribute(element, "playmode", "playonce"));
        ++hooks;
    }
    void ProcessTransformedDIBResNode(const TiXmlElement& element) override
    {
        ReadBlitMode(element);
        ReadPriority(element);
        ++hooks;
    }
    void ProcessFontCharacter(const TGlyphRecord&) override { ++hooks; }
    void ProcessFontResNode(const std::string&, float, float, float, bool) override { ++hooks; }
    void ProcessKerning(const std::string&, bool, int32_t first, int32_t second, int32_t, float) override
    {
        if (first < 0 || first > 255 || second < 0 || second > 255)
            __builtin_trap();
        ++hooks;
    }
    void ProcessJPGAlphaNode(const std::string&, int32_t, const std::string&) override { ++hooks; }
    void ProcessStringMapEntry(const std::string&, const std::string&) override { ++hooks; }
    void ProcessIntMapEntry(const std::string&, const std::string&) override { ++hooks; }
    void ProcessCollectionItem(const GFX::TScriptCoordinates&, const std::string&, int32_t, GFX::TBlitMode, bool,
                               float) override
    {
        ++hooks;
    }
    void ProcessAlias(const std::string&, const std::string&) override { ++hooks; }
    void RenameResource(const std::string&, const std::string&) override { ++hooks; }
    // Declining the rebuild keeps the parser away from the report that ends the process.
    bool RebuildScript() override
    {
        ++rebuilds;
        return false;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(FolderPath() + "fuzz.krc", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TCountingParser parser(FolderPath());
    parser.SetScale(0.8f);
    const bool parsed = parser.ParseScript("fuzz.krc", true, true);
    // Success and the error path exclude each other.
    if (parsed == (parser.rebuilds != 0))
        __builtin_trap();
    if (parsed && !parser.GetLastError().empty())
        __builtin_trap();
    return 0;
}
