/*
 * Turns mouse and keyboard events into a one-line text with a caret behind it. A click starts
 * editing by grabbing the tree's keyboard; OnKey then receives the keys and hands character codes
 * to TypeCharacter, which capitalises, filters and measures before SetText changes the text. The
 * caret pointer doubles as the editing flag: it is set after the keyboard is grabbed and cleared
 * when editing ends, whether by a call, a click elsewhere or another blitter taking the keyboard.
 */
#include "engine/widgets/EditBlitter.h"

#include <limits>
#include <stdexcept>

#include "engine/animation/StandingMotor.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/TextLayout.h"

namespace GFX {

namespace {

// On the root, before every child's chain: a widget that ends the click (a button) must not hide it
// from the field that is to let go of the keyboard.
constexpr int32_t kClickElsewherePriority = std::numeric_limits<int32_t>::min();

} // namespace

TEditBlitter::TEditBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                           std::unique_ptr<TBlitAnimator> backgroundImage, std::unique_ptr<TBlitAnimator> caretImage,
                           const std::string& fontResourceName, const TMyPoint& textPosition)
    : TCompositeBlitter(parent, depth, std::move(initialMotor)), m_caretImage(std::move(caretImage))
{
    if (!m_caretImage)
        throw std::invalid_argument("TEditBlitter needs a caret image");
    m_background = new TDIBBlitter(this, 3, std::make_unique<TStandingMotor>(TMyPoint(0, 0)),
                                   std::move(backgroundImage), THotspot::TopLeft);
    m_background->AdvanceTo(TMyTime::Now(), false);
    const TMyPoint corner = m_background->GetLocalRect().origin;
    m_text = new TFontBlitter(
        this, 2, fontResourceName, "",
        std::make_unique<TStandingMotor>(TMyPoint(corner.x + textPosition.x, corner.y + textPosition.y)),
        THotspot::TopLeft);
    ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& /*event*/) { BeginEditing(); }, kWidgetHandlerPriority);
    // Otherwise nothing gives the keyboard back, and the screen's own keys never come through again.
    TBlitter* root = GetRoot();
    // A field that is its own root gets no such handler; there, editing ends through EndEditing or
    // by losing the keyboard.
    if (root != this) {
        root->ConnectInteraction(
            this, MouseDown, [this](TUserInteractionEvent& event) { OnClickAnywhere(event); }, kClickElsewherePriority);
    }
}

TEditBlitter::~TEditBlitter() = default;

void TEditBlitter::BeginEditing()
{
    if (m_caret != nullptr)
        return;
    m_keyboard = GetRoot()->GrabKeyboard(this, [this](TUserInteractionEvent& event) { OnKey(event); });
    ShowCaret();
}

void TEditBlitter::EndEditing()
{
    ForgetCaret();
    // A field that no longer edits must not go on taking what is typed.
    if (m_keyboard) {
        m_keyboard->Disconnect();
        m_keyboard.reset();
    }
}

void TEditBlitter::OnClickAnywhere(const TUserInteractionEvent& event)
{
    // The click counts as a 1 by 1 rectangle, so a click on the field itself leaves editing on.
    if (IsEditing() && !RectsOverlap(TMyRect(event.position, 1, 1), GetHitRect()))
        EndEditing();
}

void TEditBlitter::ForgetCaret()
{
    // The composite owns the caret, so it is marked obsolete instead of deleted. Clearing the
    // pointer makes IsEditing false at once.
    if (m_caret != nullptr)
        m_caret->MarkObsolete();
    m_caret = nullptr;
}

void TEditBlitter::ShowCaret()
{
    // The kept animator is restarted before it is cloned, so each new caret starts its animation
    // afresh and the original remains for the next time.
    m_caretImage->Restart(TMyTime::Now());
    m_caret = new TDIBBlitter(this, 1, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), m_caretImage->Clone(),
                              THotspot::Centre);
    PlaceCaret();
}

void TEditBlitter::PlaceCaret()
{
    if (m_caret == nullptr)
        return;
    const TMyRect text = m_text->GetLocalRect();
    const TMyRect background = m_background->GetLocalRect();
    // The caret is positioned by its centre, so half its width is added to put its left edge at
    // the text's end. Text at x 10 with width 50 and a caret 4 wide give a centre at 62.
    const int32_t caretWidth = m_caret->GetCurrentRect().width;
    m_caret->SetPosition(
        TMyPoint(text.origin.x + text.width + caretWidth / 2, background.origin.y + background.height / 2));
}

// Neither the length limit nor the fit test applies here; both belong to typing. The text blitter
// also substitutes placeholders, so GetText can differ from what was passed in.
void TEditBlitter::SetText(const std::string& text)
{
    m_text->SetText(text);
    PlaceCaret();
    m_background->SetDirty();
}

const std::string& TEditBlitter::GetText() const
{
    return m_text->GetText();
}

void TEditBlitter::OnKey(TUserInteractionEvent& event)
{
    const auto* key = dynamic_cast<const TKeyEvent*>(&event);
    if (key == nullptr)
        return;
    if (key->keyCode == KeyCode::KeyboardTaken) {
        // Another blitter has the keyboard now; it has already dropped this field's connection.
        ForgetCaret();
        m_keyboard.reset();
        return;
    }
    if (m_caret == nullptr)
        return;
    // Removes the last byte, which is one typed character, since typing appends single bytes.
    if (key->keyCode == KeyCode::Backspace) {
        const std::string& current = GetText();
        if (!current.empty())
            SetText(current.substr(0, current.size() - 1));
    } else if (key->keyCode >= 32 && key->keyCode <= 255) {
        TypeCharacter(static_cast<unsigned char>(key->keyCode));
    }
}

unsigned char TEditBlitter::Capitalise(unsigned char character) const
{
    if (!m_autoCapitals)
        return character;
    const std::string& current = GetText();
    // After "ab " a typed "c" becomes "C"; after "ab" a typed "C" becomes "c". Characters outside
    // a-z and A-Z pass unchanged.
    const bool wordStart = current.empty() || current.back() == ' ';
    if (wordStart && character >= 'a' && character <= 'z')
        return static_cast<unsigned char>(character - 'a' + 'A');
    if (!wordStart && character >= 'A' && character <= 'Z')
        return static_cast<unsigned char>(character - 'A' + 'a');
    return character;
}

// Without a resource manager or a valid font the answer is false, so typing adds nothing.
bool TEditBlitter::FontHasGlyph(unsigned char character) const
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        return false;
    const auto* font = dynamic_cast<const TFontResource*>(manager->FindResource(m_text->GetFontResourceName()));
    return font != nullptr && font->FindGlyph(GlyphCodeOfByte(static_cast<char>(character), false)) != nullptr;
}

void TEditBlitter::TypeCharacter(unsigned char typed)
{
    const unsigned char character = Capitalise(typed);
    // A "<" opens markup in every text that shows this one (a player's name is put into many): it
    // could never be shown and would swallow, or turn bold, whatever follows it.
    if (character == '<' || !FontHasGlyph(character))
        return;
    if (m_maxLength != 0 && GetText().size() >= m_maxLength)
        return;
    const std::string text = GetText() + static_cast<char>(character);
    const TMyRect textRect = m_text->GetCurrentRect();
    const TMyRect background = m_background->GetCurrentRect();
    // OnKey has already returned if there is no caret, so the pointer is not null here.
    const int32_t caretWidth = m_caret->GetCurrentRect().width;
    // The text's left margin is counted twice to keep the same space on the right, and room is
    // left for the caret. With a background 100 wide, a margin of 5 and a caret of 4, a text 85
    // wide is accepted and one of 86 is refused.
    if (caretWidth + 2 * (textRect.origin.x - background.origin.x) + m_text->GetTextSize(text).x >= background.width)
        return;
    SetText(text);
}

} // namespace GFX
