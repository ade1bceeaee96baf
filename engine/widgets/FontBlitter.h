#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Blitter.h"
#include "engine/render/TransparentObject.h"
#include "engine/widgets/FontBlitImp.h"

namespace GFX {

class TFontResource;

// Shows a text in a bitmap font: captions, labels, counters, messages. It puts the player's and
// the game's name in for their placeholders, understands the bold markup, wraps the text at a
// maximum line width, aligns the lines by its hotspot and draws glyph by glyph, faded by its
// alpha. The font comes from the resource manager by name and is looked up again whenever it may
// have changed; a blitter whose font has gone removes itself.
class TFontBlitter : public TBlitter, public TTransparentObject
{
public:
    // TFatalException "Invalid Resource <name> specified as fontresource in TFontBlitter::TFontBlitter"
    // when the resource manager holds no font of that name.
    TFontBlitter(TCompositeBlitter* parent, int32_t depth, const std::string& fontResourceName, const std::string& text,
                 std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment);
    ~TFontBlitter() override;

    void UpdateState(bool fullRedraw) override;
    // Lays the text out when it changed, then places it by the hotspot.
    void RecalcRect() override;
    void Draw(const TMyRect& clip) override;
    void ClearDirty() override;
    bool IsAlphaFixed() const override { return !HasAlphaFader(); }
    bool IsTransparent() const override { return true; }
    void SetSurface(TBlitSurface* surface) override;
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return GetCurrentAlpha(); }
    const char* GetClassName() const override { return "TFontBlitter"; }
    bool IsInMotion() const override { return TBlitter::IsInMotion() || IsFading(); }
    bool MayRest() const override;

    // Substitutes the placeholders ("<PLAYERNAME>" first, then "<GAMENAME>" in the result) and shows
    // the text, wrapped when a maximum width is set.
    void SetText(const std::string& text);
    void SetNumber(int32_t number);
    // 0 turns wrapping off. The text as last given is laid out again for the new width.
    void SetMaxWidth(int32_t width);
    void SetFontResource(const std::string& name);
    // Per mille: how far centred lines stray from the middle at random (0: not at all).
    void SetMessyAlignment(int32_t perMille) { m_messyAlignment = perMille; }
    // The box the text must stay inside (a caption strip painted into the picture behind it), relative
    // to the blitter's position; an empty box declares none.
    void SetTextBox(const TMyRect& box) { m_textBox = box; }
    const TMyRect& GetTextBox() const { return m_textBox; }
    // The declared box in screen coordinates, empty when none is declared.
    TMyRect GetTextBoxOnScreen() const;
    // Width and height of the box the text would take in this font ((0, 0) without a font).
    TMyPoint GetTextSize(const std::string& text) const;
    // How far the pen moves over the text's first line (0 without a font): a blank text's width.
    int32_t GetPenAdvance() const;
    // Shows the text as it is: no placeholders, no wrapping.
    void ApplyText(const std::string& text);
    // Adds the line below the current text.
    void AppendLine(const std::string& line);
    // Lays the text out in lines of at most maxWidth pixels (a word wider than that stands alone).
    void WrapText(const std::string& text, int32_t maxWidth);
    // A new blit implementation for the font, the glyph codes and the parent's surface; marks the
    // blitter obsolete when the font is gone.
    void RebuildBlitImp();

    static std::vector<int32_t> TextToGlyphCodes(const std::string& text);

    // The text as shown: placeholders substituted, line feeds of the wrapping included.
    const std::string& GetText() const { return m_text; }
    const std::vector<int32_t>& GetGlyphCodes() const { return m_glyphCodes; }
    const std::vector<int32_t>& GetLineOffsets() const { return m_lineOffsets; }
    const std::string& GetFontResourceName() const { return m_fontResourceName; }
    int32_t GetMaxWidth() const { return m_maxWidth; }
    int32_t GetMessyAlignment() const { return m_messyAlignment; }
    THotspot GetAlignment() const { return m_alignment; }
    // The top-left corner of the measured text box relative to the pen origin.
    const TMyPoint& GetInkOffset() const { return m_inkOffset; }
    // Where the first line's pen starts, in screen coordinates.
    const TMyPoint& GetPenOrigin() const { return m_penOrigin; }
    bool NeedsLayout() const { return m_needsLayout; }
    bool HasAlphaChanged() const { return m_alphaChanged; }
    const TFontBlitImp* GetFontBlitImp() const { return m_blitImp.get(); }

private:
    // The font the blit implementation was made for, while the manager still holds it under the
    // name; null otherwise (a font that was removed may already be deleted).
    const TFontResource* GetValidFont() const;
    // Stores and converts the text without touching the text as given.
    void ShowLaidOutText(const std::string& text);
    void RebuildBlitImp(TBlitSurface* surface);

    bool m_alphaChanged = false;
    const TFontResource* m_font = nullptr;
    std::unique_ptr<TFontBlitImp> m_blitImp;
    bool m_needsLayout = true;
    std::vector<int32_t> m_glyphCodes;
    std::string m_text;
    // The text before wrapping, laid out again when the width changes.
    std::string m_givenText;
    int32_t m_maxWidth = 0;
    std::vector<int32_t> m_lineOffsets;
    THotspot m_alignment;
    std::string m_fontResourceName;
    TMyPoint m_inkOffset;
    int32_t m_messyAlignment = 0;
    TMyPoint m_textSize;
    TMyPoint m_penOrigin;
    TMyRect m_textBox;
};

} // namespace GFX
