#pragma once

// Shared by the button, slider/edit/list and tooltip tests: a blitter tree with a resource manager,
// solid images and a small font made in memory, a widget host whose frame signal the test fires, a
// sound player whose queue the test reads, and synthetic input events.
//
// The font: every letter, digit, hyphen, apostrophe and "<" is a 4 × 8 block advancing 5 pixels; a blank
// has no ink and advances 5. Line height 10 with 100 % line spacing, so list rows are 20 apart.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/InputEvents.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/WidgetHost.h"
#include "platform/audio/AudioMixer.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/TempFolder.h"

namespace widgetfonts {

constexpr const char* kFont = "widgetfont";
constexpr int32_t kGlyphAdvance = 5;
constexpr int32_t kGlyphWidth = 4;

// Adds a font of block glyphs under the name; the characters listed get a glyph each.
inline void AddBlockFont(GFX::TResManager& manager, const std::string& name, const std::string& characters,
                         int32_t lineHeight = 10, int32_t lineSpacing = 100)
{
    auto owned = std::make_unique<GFX::TFontResource>(50, lineHeight, lineSpacing, false);
    GFX::TFontResource& font = *owned;
    manager.InsertResource(name, std::move(owned), false);
    for (const char character : characters) {
        const int32_t index = GFX::GlyphCodeOfByte(character, false);
        const std::string glyphName = name + "#" + std::to_string(index);
        auto glyph = std::make_unique<GFX::TFontCharRes>(glyphName, nullptr, kGlyphAdvance, 0, 2);
        if (character != ' ') {
            glyph->SetImageSize(kGlyphWidth, 8, 32);
            for (int32_t y = 0; y < 8; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(glyph->GetDIB() + std::ptrdiff_t(y) * glyph->GetPitch());
                for (int32_t x = 0; x < kGlyphWidth; ++x)
                    row[x] = 0xFFFFFFFF;
            }
        }
        GFX::TFontCharRes& registered = *glyph;
        manager.InsertResource(glyphName, std::move(glyph), false);
        font.AddCharacter(index, registered, false);
    }
}

inline std::string FontCharacters()
{
    // "<" has a glyph so that the tests can show which characters a widget refuses for other reasons.
    std::string characters = " -'<";
    for (char c = 'a'; c <= 'z'; ++c)
        characters += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        characters += c;
    for (char c = '0'; c <= '9'; ++c)
        characters += c;
    return characters;
}

// The per-frame signal and the immediate frame tick of the game host, as the widgets see them.
class FakeWidgetHost : public GFX::IWidgetHost
{
public:
    struct FrameCall
    {
        bool fullRedraw, collectObsolete, skipPresent;
    };

    std::shared_ptr<GFX::TConnection> ConnectFrameListener(GFX::TTrackableListener* listener,
                                                           std::function<void()> handler) override
    {
        return frameSignal->Connect(listener, std::move(handler));
    }
    void DoFrame(bool fullRedraw, bool collectObsolete, bool skipPresent) override
    {
        frames.push_back({fullRedraw, collectObsolete, skipPresent});
    }

    std::shared_ptr<GFX::TSignal0> frameSignal = std::make_shared<GFX::TSignal0>();
    std::vector<FrameCall> frames;
};

// A blitter tree on a 200 × 150 memory surface (frame clock at 1000 ms) with the block font, the
// fake host and a sound player that never starts anything on its own: its device stays closed until a
// test opens it, so every sample a widget queues stays in the queue for the test to count, and its
// tick source stands still where the test puts it.
class WidgetFixture : public blittertest::BlitterTreeFixture
{
protected:
    static constexpr uint64_t kMB = 1048576;

    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        GFX::TService<GFX::IWidgetHost>::Register(host);
        AddBlockFont(manager, kFont, FontCharacters());
        mixer.Init(platform::audio::AudioMixer::InitOptions{platform::audio::OutputMode::Offline});
        settings = std::make_unique<testsupport::MemorySettings>(storedSettings);
        sound = std::make_unique<TSoundPlayer>(
            soundFolder.Path(), *settings, &mixer, [this] { return soundTicks.load(); },
            TSoundPlayer::DeviceOpening::Deferred);
    }

    void TearDown() override
    {
        BlitterTreeFixture::TearDown();
        GFX::TService<GFX::IWidgetHost>::Withdraw(host);
        sound.reset();
        mixer.Free();
    }

    // One frame tick as the game base runs it: the tree is advanced and drawn, then the per-frame
    // signal fires.
    void Tick(int32_t stepMilliseconds = 20)
    {
        Frame(stepMilliseconds);
        const std::shared_ptr<GFX::TSignal0> signal = host.frameSignal;
        signal->Emit();
    }

    // Frame ticks until the frame clock has moved on by the time.
    void TickFor(int32_t milliseconds, int32_t stepMilliseconds = 10)
    {
        for (int32_t passed = 0; passed < milliseconds; passed += stepMilliseconds)
            Tick(stepMilliseconds);
    }

    int32_t Now() const { return m_now; }

    // An opaque image of one colour.
    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour = 0xFF808080)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    static std::unique_ptr<GFX::TBlitAnimator> Image(const std::string& name)
    {
        return std::make_unique<GFX::TDummyBlitAnimator>(name);
    }

    // The name of the image a blitter plays now.
    template <class Blitter> static std::string Showing(const Blitter& blitter)
    {
        const GFX::TBlitAnimator* animator = blitter.GetAnimatorContainer().GetFrontAnimator();
        return animator != nullptr ? animator->GetName() : std::string();
    }

    // Dispatches the event through the tree as the game base does; true when a widget took it.
    bool Dispatch(GFX::TUserInteractionEvent& event)
    {
        try {
            root->DispatchInteraction(event);
        } catch (const GFX::EventProcessingAbortException&) {
            return true;
        }
        return false;
    }

    template <class Event> bool Mouse(int32_t x, int32_t y)
    {
        Event event;
        event.position = GFX::TMyPointTemplate<int>(x, y);
        event.left = true;
        return Dispatch(event);
    }
    bool Down(int32_t x, int32_t y) { return Mouse<GFX::TMouseDownEvent>(x, y); }
    bool Up(int32_t x, int32_t y) { return Mouse<GFX::TMouseUpEvent>(x, y); }
    bool Move(int32_t x, int32_t y) { return Mouse<GFX::TMouseMoveEvent>(x, y); }
    bool LeaveWindow() { return Mouse<GFX::TMouseLeaveWindowEvent>(-1, -1); }

    // A typed character, as the game base hands it to the tree.
    void Type(int32_t code)
    {
        GFX::TKeyEvent event(GFX::CharacterTyped, code);
        root->EmitKeyEvent(event);
    }
    void Type(const std::string& text)
    {
        for (const char c : text)
            Type(static_cast<int32_t>(static_cast<unsigned char>(c)));
    }

    // Samples queued and not started.
    std::size_t QueuedSounds() { return sound->GetScheduledCount(); }

    GFX::TResManager manager{256 * kMB, 200 * kMB};
    FakeWidgetHost host;
    testsupport::TempFolder soundFolder{"widget-sound"};
    std::map<std::string, std::string> storedSettings;
    std::unique_ptr<testsupport::MemorySettings> settings;
    platform::audio::AudioMixer mixer;
    static constexpr uint32_t kSoundClockStart = 1000;
    std::atomic<uint32_t> soundTicks{kSoundClockStart};
    std::unique_ptr<TSoundPlayer> sound;
};

} // namespace widgetfonts
