#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

// A list of text rows over a background, with a selection bar that glides to the clicked row. It
// does not scroll: every row stands in one text, one below the other. Nothing is reported; owners
// read the selection.
class TListBoxBlitter : public TCompositeBlitter
{
public:
    static constexpr int32_t kNoSelection = -1;
    static constexpr int32_t kSelectionGlideMilliseconds = 280;

    // Null images throw std::invalid_argument; an unknown font is fatal (as for every text). The
    // left margin only places the text.
    TListBoxBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                    const std::string& fontResourceName, std::unique_ptr<TBlitAnimator> backgroundImage,
                    std::unique_ptr<TBlitAnimator> selectionImage, int32_t leftMargin, int32_t topMargin,
                    int32_t selectionYOffset, int32_t maximumEntries);
    ~TListBoxBlitter() override;

    // The new row's index.
    int32_t AddRow(const std::string& text);
    // The selection stays as it is.
    void ClearRows();
    void RebuildText();
    // -1 (or any negative index) removes the selection bar.
    void SelectRow(int32_t index);
    // Empty without a selection, and when the selected row does not exist (any more).
    std::string GetSelectedText() const;

    int32_t GetSelectedRow() const { return m_selectedRow; }
    const std::vector<std::string>& GetRows() const { return m_rows; }
    int32_t GetRowHeight() const { return m_rowHeight; }
    int32_t GetTopMargin() const { return m_topMargin; }
    int32_t GetSelectionYOffset() const { return m_selectionYOffset; }
    // The list's capacity for its owner; the list itself holds any number of rows.
    int32_t GetMaximumEntries() const { return m_maximumEntries; }
    void SetClickSound(const std::string& name) { m_clickSound = name; }
    const std::string& GetClickSound() const { return m_clickSound; }

    TFontBlitter& GetTextBlitter() const { return *m_text; }
    TDIBBlitter& GetBackground() const { return *m_background; }
    // Null until the first selection, and again after a selection of -1.
    TDIBBlitter* GetSelectionBar() const { return m_selectionBar; }

private:
    void OnMouseDown(TUserInteractionEvent& event);

    // Children, owned by the composite.
    TFontBlitter* m_text = nullptr;
    TDIBBlitter* m_background = nullptr;
    TDIBBlitter* m_selectionBar = nullptr;
    std::unique_ptr<TBlitAnimator> m_selectionImage;
    int32_t m_selectedRow = kNoSelection;
    int32_t m_topMargin;
    int32_t m_selectionYOffset;
    std::vector<std::string> m_rows;
    int32_t m_rowHeight = 0;
    int32_t m_maximumEntries;
    std::string m_clickSound;
};

} // namespace GFX
