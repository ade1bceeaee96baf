// The screen script lies in the data folder, which players and modders edit: whatever bytes it
// holds, building its screens and playing its sprites must end in a screen, no screen after the
// parse-error box, TFatalException or TDamagedDataException (the script cannot be used at all), never
// in a crash, a hang or an unbounded allocation.
// Resources the script names but the game lacks are registered as tiny stand-ins, so the builders
// get past the resource checks and reach the widgets.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "fuzz/ScratchFolder.h"

namespace {

constexpr uint64_t kMB = 1048576;

const std::string& ScriptFolder()
{
    static const fuzzsupport::ScratchFolder folder("screen_script_fuzz");
    return folder.Path();
}

void AddImage(GFX::TResManager& manager, const std::string& name)
{
    auto image = std::make_unique<GFX::TColorDIBRes>();
    image->SetImageSize(2, 2, 32);
    manager.InsertResource(name, std::move(image), true);
}

// Letters, digits and the blank, each a 2 × 3 block.
void AddFont(GFX::TResManager& manager, const std::string& name)
{
    auto owned = std::make_unique<GFX::TFontResource>(50, 4, 20, false);
    GFX::TFontResource& font = *owned;
    manager.InsertResource(name, std::move(owned), false);
    const std::string characters = " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ:,.-";
    for (const char character : characters) {
        const int32_t index = static_cast<int32_t>(static_cast<signed char>(character)) + 128;
        const std::string glyphName = name + "#glyph" + std::to_string(index);
        auto glyph = std::make_unique<GFX::TFontCharRes>(glyphName, nullptr, 3, 0, 0);
        glyph->SetImageSize(2, 3, 32);
        GFX::TFontCharRes& registered = *glyph;
        manager.InsertResource(glyphName, std::move(glyph), false);
        font.AddCharacter(index, registered, false);
    }
}

struct ScriptNames
{
    std::set<std::string> images;
    std::set<std::string> fonts;
    std::vector<std::string> screens;
    std::vector<std::string> sprites;
};

// The names the script uses, read the way the factory reads them.
ScriptNames CollectNames(const TiXmlDocument& document)
{
    ScriptNames names;
    std::vector<const TiXmlElement*> pending;
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
        pending.push_back(e);
    while (!pending.empty()) {
        const TiXmlElement* element = pending.back();
        pending.pop_back();
        if (const std::string* value = element->Attribute(std::string("dibres")))
            names.images.insert(GFX::DecodeScriptText(*value));
        if (const std::string* value = element->Attribute(std::string("fontres")))
            names.fonts.insert(GFX::DecodeScriptText(*value));
        if (const std::string* value = element->Attribute(std::string("id")))
            names.screens.push_back(GFX::DecodeScriptText(*value));
        if (const std::string* value = element->Attribute(std::string("tag")))
            names.sprites.push_back(GFX::DecodeScriptText(*value));
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            pending.push_back(child);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    ::setenv("MARROWDALE_HEADLESS", "1", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    GFX::SetFrameClockFromTicks(1000);
    static GFX::TZandrelBlitSurfaceFactory surfaces;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(ScriptFolder() + GFX::TScreenFactory::kScriptName, std::ios::binary | std::ios::trunc);
        file << text;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    const ScriptNames names = CollectNames(document);

    GFX::TResManager manager(256 * kMB, 200 * kMB);
    AddImage(manager, "stand-in");
    for (const std::string& font : names.fonts) {
        if (!manager.HasResource(font))
            AddFont(manager, font);
    }
    for (const std::string& image : names.images) {
        if (!manager.HasResource(image))
            AddImage(manager, image);
    }

    {
        GFX::TCompositeBlitter root(nullptr, 0, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)));
        GFX::TScreenFactory factory(ScriptFolder());
        try {
            for (const std::string& id : names.screens) {
                if (GFX::TCompositeBlitter* screen = factory.CreateScreen(id, root, 0))
                    screen->AdvanceTo(GFX::TMyTime::Now(), false);
            }
            if (GFX::TCompositeBlitter* target = factory.CreateScreen("fuzz_noscript", root, 0)) {
                for (const std::string& sprite : names.sprites) {
                    try {
                        factory.PlaySprite(sprite, *target, GFX::TMyTime::Now());
                    } catch (const ParseException&) {
                    }
                }
            }
        } catch (const TFatalException&) {
        } catch (const TDamagedDataException&) {
        }
    }
    // Before the resources go: blitters waiting for deletion still point at them.
    GFX::TBlitter::DeleteObsoleteBlitters();
    return 0;
}
