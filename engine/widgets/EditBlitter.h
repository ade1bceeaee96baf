#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

// A one-line text field. A click on it (or the screen, for the focused field) starts editing: it
// takes the keyboard of the blitter tree and shows a blinking caret behind the text. Only one field
// edits at a time: the next one to take the keyboard ends the others. A click anywhere else in the
// tree ends editing and gives the keyboard back to the screen.
class TEditBlitter : public TCompositeBlitter
{
public:
    // Null images throw std::invalid_argument; an unknown font is fatal (as for every text). The
    // text's top-left corner stands at the background's plus the text position.
    TEditBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                 std::unique_ptr<TBlitAnimator> backgroundImage, std::unique_ptr<TBlitAnimator> caretImage,
                 const std::string& fontResourceName, const TMyPoint& textPosition);
    ~TEditBlitter() override;

    const char* GetClassName() const override { return "TEditBlitter"; }

    // Takes the keyboard and shows the caret; nothing while the field is editing already.
    void BeginEditing();
    // Hides the caret and lets go of the keyboard.
    void EndEditing();
    bool IsEditing() const { return m_caret != nullptr; }
    void SetText(const std::string& text);
    const std::string& GetText() const;
    // Automatic capitals: a letter typed into an empty field or after a blank becomes a capital,
    // every other letter a small one. Off: letters are kept as typed.
    void SetAutoCapitals(bool automatic) { m_autoCapitals = automatic; }
    bool HasAutoCapitals() const { return m_autoCapitals; }
    // The most characters typing puts into the field; 0 (the default): as many as fit.
    void SetMaxLength(std::size_t characters) { m_maxLength = characters; }
    std::size_t GetMaxLength() const { return m_maxLength; }

    TFontBlitter& GetTextBlitter() const { return *m_text; }
    TDIBBlitter& GetBackground() const { return *m_background; }
    // Null while the field is not editing.
    TDIBBlitter* GetCaret() const { return m_caret; }

private:
    void OnKey(TUserInteractionEvent& event);
    void OnClickAnywhere(const TUserInteractionEvent& event);
    void TypeCharacter(unsigned char character);
    // The character as it goes into the text, after the capitalisation rule.
    unsigned char Capitalise(unsigned char character) const;
    bool FontHasGlyph(unsigned char character) const;
    void ShowCaret();
    void PlaceCaret();
    void ForgetCaret();

    // Children, owned by the composite.
    TFontBlitter* m_text = nullptr;
    TDIBBlitter* m_caret = nullptr;
    TDIBBlitter* m_background = nullptr;
    std::unique_ptr<TBlitAnimator> m_caretImage;
    bool m_autoCapitals = false;
    std::size_t m_maxLength = 0;
    std::shared_ptr<TConnection> m_keyboard;
};

} // namespace GFX
