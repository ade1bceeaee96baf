#include "engine/widgets/FontBlitter.h"

#include <typeinfo>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/TextLayout.h"

namespace GFX {

namespace {

// The engine knows no players: the game control tells the name; without one it is empty.
std::string CurrentPlayerName()
{
    const IGameControl* control = TService<IGameControl>::Get();
    return control != nullptr ? control->GetPlayerName() : std::string();
}

// The font registered under the name, following aliases; null for an unknown name, an alias that
// leads nowhere, or a resource that is no font.
TFontResource* LookUpFont(const std::string& name)
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        return nullptr;
    return dynamic_cast<TFontResource*>(manager->FindResource(name));
}

} // namespace

TFontBlitter::TFontBlitter(TCompositeBlitter* parent, int32_t depth, const std::string& fontResourceName,
                           const std::string& text, std::unique_ptr<TBlitMotor> initialMotor, THotspot alignment)
    : TBlitter(parent, depth, std::move(initialMotor), false), m_alignment(alignment)
{
    if (LookUpFont(fontResourceName) == nullptr)
        throw TFatalException("Invalid Resource " + fontResourceName +
                              " specified as fontresource in TFontBlitter::TFontBlitter");
    m_fontResourceName = fontResourceName;
    RebuildBlitImp();
    m_needsLayout = true;
    SetStale();
    SetText(text);
}

TFontBlitter::~TFontBlitter() = default;

std::vector<int32_t> TFontBlitter::TextToGlyphCodes(const std::string& text)
{
    return GFX::TextToGlyphCodes(text);
}

int32_t TFontBlitter::GetPenAdvance() const
{
    const TFontResource* font = GetValidFont();
    return font != nullptr ? font->MeasurePenAdvance(m_glyphCodes) : 0;
}

const TFontResource* TFontBlitter::GetValidFont() const
{
    if (m_font == nullptr || LookUpFont(m_fontResourceName) != m_font)
        return nullptr;
    return m_font;
}

void TFontBlitter::UpdateState(bool /*fullRedraw*/)
{
    if (!IsObsolete()) {
        // The font may have been replaced or removed since the last rebuild, and a blitter made
        // without a parent has had no surface to draw on.
        const bool fontChanged = LookUpFont(m_fontResourceName) != m_font;
        const bool surfaceArrived = m_blitImp && m_blitImp->GetSurface() == nullptr && GetSurface() != nullptr;
        if (fontChanged || surfaceArrived)
            RebuildBlitImp();
        if (fontChanged)
            m_needsLayout = true;
    }
    if (UpdateAlpha(GetFrameTime()))
        m_alphaChanged = true;
    if (m_alphaChanged)
        SetDirty();
}

void TFontBlitter::RecalcRect()
{
    if (m_needsLayout) {
        KeepCurrentAreaForRedraw();
        const TFontResource* font = GetValidFont();
        const TMyRect box = font != nullptr ? font->MeasureText(m_glyphCodes, TMyPoint(0, 0)) : TMyRect();
        m_textSize = TMyPoint(box.width, box.height);
        m_inkOffset = box.origin;
        SetDirty();
        m_needsLayout = false;
        m_lineOffsets.clear();
        if (font != nullptr) {
            std::function<int32_t()> nextRandom;
            if (TRandomizer* randomizer = TRandomizer::GetSingleton())
                nextRandom = [randomizer] { return randomizer->GetNext(); };
            m_lineOffsets = ComputeLineOffsets(*font, m_glyphCodes, m_alignment, m_messyAlignment, nextRandom);
        }
    }
    // The pen sits at the anchored position and the rectangle covers the ink it draws; a parent
    // that clips the rectangle must not move the text, so the pen origin is kept apart.
    const TMyPoint anchor = HotspotOffset(m_textSize, m_alignment);
    m_penOrigin = LocalToGlobalPoint(TMyPoint(GetPosition().x + anchor.x, GetPosition().y + anchor.y), true);
    SetCurrentRect(TMyRect(m_penOrigin.x + m_inkOffset.x, m_penOrigin.y + m_inkOffset.y, m_textSize.x, m_textSize.y));
}

TMyRect TFontBlitter::GetTextBoxOnScreen() const
{
    if (IsRectEmpty(m_textBox))
        return TMyRect();
    return LocalToGlobalRect(OffsetRectByPoint(m_textBox, GetPosition()), true);
}

void TFontBlitter::Draw(const TMyRect& clip)
{
    if (!m_blitImp || GetValidFont() == nullptr)
        return;
    // Before the first update the alpha is still unset; the target alpha is what it will become.
    const float alpha = GetCurrentAlpha() < 0.0f ? GetTargetAlpha() : GetCurrentAlpha();
    DrawFontText(*m_blitImp, clip, m_penOrigin, alpha, m_lineOffsets);
}

void TFontBlitter::ClearDirty()
{
    m_alphaChanged = false;
    TBlitter::ClearDirty();
}

void TFontBlitter::SetSurface(TBlitSurface* surface)
{
    RebuildBlitImp(surface);
    Wake();
}

void TFontBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    InstallAlphaFader(std::move(fader));
    Wake();
}

void TFontBlitter::SetAlpha(float alpha)
{
    StoreTargetAlpha(alpha);
    Wake();
}

bool TFontBlitter::MayRest() const
{
    // Without its font it looks for it every frame, until the font comes.
    return typeid(*this) == typeid(TFontBlitter) && m_font != nullptr;
}

void TFontBlitter::SetText(const std::string& text)
{
    // The player's name may itself hold "<GAMENAME>": the second substitution runs on the result.
    const std::string withPlayer = ReplaceAll(text, "<PLAYERNAME>", CurrentPlayerName());
    const std::string shown = ReplaceAll(withPlayer, "<GAMENAME>", GetTranslatedGameName());
    if (m_maxWidth != 0)
        WrapText(shown, m_maxWidth);
    else
        ApplyText(shown);
}

void TFontBlitter::SetNumber(int32_t number)
{
    SetText(IntToString(number));
}

void TFontBlitter::SetMaxWidth(int32_t width)
{
    m_maxWidth = width;
    // The text as given, not the wrapped one: the old line breaks would otherwise stay.
    if (m_maxWidth != 0)
        WrapText(m_givenText, m_maxWidth);
    else
        ShowLaidOutText(m_givenText);
}

void TFontBlitter::SetFontResource(const std::string& name)
{
    m_fontResourceName = name;
    RebuildBlitImp();
    m_needsLayout = true;
    SetStale();
    // Lines wrapped in the old font's widths are wrapped again in the new one.
    if (m_maxWidth != 0 && !IsObsolete())
        WrapText(m_givenText, m_maxWidth);
}

TMyPoint TFontBlitter::GetTextSize(const std::string& text) const
{
    const TFontResource* font = GetValidFont();
    if (font == nullptr)
        return TMyPoint(0, 0);
    const TMyRect box = font->MeasureText(TextToGlyphCodes(text), TMyPoint(0, 0));
    return TMyPoint(box.width, box.height);
}

void TFontBlitter::ApplyText(const std::string& text)
{
    m_givenText = text;
    ShowLaidOutText(text);
}

void TFontBlitter::ShowLaidOutText(const std::string& text)
{
    m_text = text;
    m_glyphCodes = TextToGlyphCodes(text);
    m_needsLayout = true;
    RebuildBlitImp();
    SetStale();
}

void TFontBlitter::AppendLine(const std::string& line)
{
    ApplyText(m_text.empty() ? line : m_text + "\n" + line);
}

void TFontBlitter::WrapText(const std::string& text, int32_t maxWidth)
{
    m_givenText = text;
    // Quiet: the candidates are measured again and again while the words are fitted, and the layout
    // of the wrapped text logs each missing character once.
    const TFontResource* font = GetValidFont();
    const auto widthOf = [font](const std::string& candidate) {
        return font != nullptr
                   ? font->MeasureText(TextToGlyphCodes(candidate), TMyPoint(0, 0), TGlyphLookup::Quiet).width
                   : 0;
    };
    std::string wrapped;
    std::string line;
    // As appending lines to the shown text would: an empty line at the very start is lost.
    const auto appendLine = [&wrapped](const std::string& finished) {
        wrapped = wrapped.empty() ? finished : wrapped + "\n" + finished;
    };
    TWordSplitter splitter(text);
    for (std::string token = splitter.NextToken(); !token.empty(); token = splitter.NextToken()) {
        const bool separator = token == "\n" || token == " ";
        const bool lineBreak = token == "\n" || widthOf(line + " " + token) > maxWidth;
        if (lineBreak) {
            appendLine(line);
            line = separator ? std::string() : token;
        } else {
            line += token;
        }
    }
    if (!line.empty())
        appendLine(line);
    ShowLaidOutText(wrapped);
}

void TFontBlitter::RebuildBlitImp()
{
    RebuildBlitImp(GetSurface());
}

void TFontBlitter::RebuildBlitImp(TBlitSurface* surface)
{
    m_blitImp.reset();
    m_font = nullptr;
    TFontResource* font = LookUpFont(m_fontResourceName);
    if (font == nullptr) {
        MarkObsolete();
        return;
    }
    m_font = font;
    m_blitImp = TFontBlitImp::Create(*font, m_glyphCodes, surface);
}

} // namespace GFX
