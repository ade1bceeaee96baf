/*
 * Prepares everything a screen script test needs, so that a test only has to supply the script.
 * SetUp builds the base tree, then the language, the scale and the resources, but leaves the
 * screen factory empty. WriteScript or WriteRawScript creates that factory, and Create passes
 * requests on to it with root as the parent. Message boxes go to a recorder, from which the last
 * text and caption can be read.
 */
#pragma once

// A blitter tree with a resource manager, a surface factory of a chosen scale and a screen factory
// that reads a script the test writes into its own temporary folder. Images, an animation and a
// font are registered under fixed names.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/MessageBox.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/TempFolder.h"

namespace screentest {

// The game's surface factory at one of its scales.
class TScaledSurfaceFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    explicit TScaledSurfaceFactory(float scale)
    {
        // The screen is 1024 by 768 times the scale, cut to whole numbers: 0.625 gives 640 by 480
        // and 0.78125 gives 800 by 600.
        SetScreenMode(static_cast<int32_t>(1024 * scale), static_cast<int32_t>(768 * scale), scale);
    }
};

// An animation whose frames are the images "<name>#<i>".
class TFrameAnimation : public GFX::TVisResource
{
public:
    explicit TFrameAnimation(int32_t frames) : m_frames(frames) {}
    // The pictures are separate resources, so the animation reports no memory of its own.
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return m_frames; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }
    // Looks the frame up by name in the resource manager and lets that image create the result.
    // Its own index is 0 because each frame is a single image. The animation's name must therefore
    // be the one its frames were registered under.
    std::shared_ptr<GFX::TBlitImp> CreateBlitImp(GFX::TBlitSurface& surface, int32_t frameIndex) override
    {
        return GFX::TResManager::GetSingleton()->GetResource(GetFrameName(frameIndex), true).CreateBlitImp(surface, 0);
    }

private:
    int32_t m_frames;
};

class ScreenScriptFixture : public blittertest::BlitterTreeFixture
{
protected:
    static constexpr uint64_t kMB = 1048576;
    static constexpr const char* kFont = "font";

    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        GFX::SetLanguageCode("en");
        boxes.Clear();
        UseScale(1.0f);
        AddImage("img", 20, 10, 0xFFFF0000);
        AddImage("img2", 8, 6, 0xFF00FF00);
        AddAnimation("anim", 4, 10, 10);
        AddFont(kFont);
    }

    void TearDown() override
    {
        // The screen factory goes first, while the tree and the resources it was used with still
        // exist.
        factory.reset();
        BlitterTreeFixture::TearDown();
    }

    void UseScale(float scale)
    {
        // The old surface factory is destroyed before the new one is built, so two never exist at
        // the same time. Assigning the new one directly would let them overlap.
        surfaces.reset();
        surfaces = std::make_unique<TScaledSurfaceFactory>(scale);
    }

    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            // The pitch is the distance between rows in bytes, so it is added to the byte pointer
            // before the cast to 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    void AddAnimation(const std::string& name, int32_t frames, int32_t width, int32_t height)
    {
        manager.InsertResource(name, std::make_unique<TFrameAnimation>(frames), false);
        // Frame names must match GetFrameName. The colour product wraps at 32 bits, which is well
        // defined for unsigned numbers: frame 0 gets 0xFF000010, frame 1 gets 0xFE000020, so each
        // frame has its own colour.
        for (int32_t frame = 0; frame < frames; ++frame)
            AddImage(name + "#" + std::to_string(frame), width, height, 0xFF000010u * uint32_t(frame + 1));
    }

    // Every printable ASCII character is a 4 × 8 block advancing 5; line height 10.
    void AddFont(const std::string& name)
    {
        auto owned = std::make_unique<GFX::TFontResource>(50, 10, 20, false);
        // The manager takes ownership in the next line and leaves owned empty, so the font is
        // reached through this reference while glyphs are added. The object itself does not move.
        GFX::TFontResource& font = *owned;
        manager.InsertResource(name, std::move(owned), false);
        for (int32_t character = 32; character < 127; ++character) {
            // Shifts the signed character range -128 to 127 to 0 to 255. A blank, 32, becomes 160,
            // and the last character, 126, becomes 254.
            const int32_t index = static_cast<int32_t>(static_cast<signed char>(character)) + 128;
            const std::string glyphName = name + "#" + std::to_string(index);
            auto glyph = std::make_unique<GFX::TFontCharRes>(glyphName, nullptr, 5, 0, 0);
            glyph->SetImageSize(4, 8, 32);
            GFX::TFontCharRes& registered = *glyph;
            manager.InsertResource(glyphName, std::move(glyph), false);
            font.AddCharacter(index, registered, false);
        }
    }

    // Writes the script "<screens>body</screens>" and starts a new screen factory on it.
    void WriteScript(const std::string& body) { WriteRawScript("<screens>" + body + "</screens>"); }

    void WriteRawScript(const std::string& text)
    {
        // A factory reads its script once, so a new text needs a new factory. The stream below is
        // a temporary and closes at the end of its statement, so the file is complete before the
        // new factory gets the folder. Binary mode keeps line breaks exactly as written.
        factory.reset();
        std::ofstream(folder.Path() + GFX::TScreenFactory::kScriptName, std::ios::binary | std::ios::trunc) << text;
        factory = std::make_unique<GFX::TScreenFactory>(folder.Path());
    }

    // Needs a script written beforehand. The result is nullptr when the request fails; otherwise
    // the screen hangs below root and the caller does not delete it.
    GFX::TCompositeBlitter* Create(const std::string& id, int32_t depth = 0)
    {
        return factory->CreateScreen(id, *root, depth);
    }

    // The text of the last message box, empty when none was shown.
    std::string LastBoxText() const
    {
        const auto& shown = boxes.Shown();
        return shown.empty() ? std::string() : shown.back().text;
    }

    std::string LastBoxCaption() const
    {
        const auto& shown = boxes.Shown();
        return shown.empty() ? std::string() : shown.back().caption;
    }

    testsupport::TRecordedMessageBoxes boxes;
    testsupport::TempFolder folder{"screens"};
    GFX::TResManager manager{256 * kMB, 200 * kMB};
    std::unique_ptr<TScaledSurfaceFactory> surfaces;
    // Empty until the first script is written, and replaced with every further one.
    std::unique_ptr<GFX::TScreenFactory> factory;
};

} // namespace screentest
