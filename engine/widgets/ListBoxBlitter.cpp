/*
 * Turns a mouse press on the background into a row index and puts a selection bar behind that row.
 * All rows are joined into a single text child, so a row has no blitter of its own and is found
 * purely by arithmetic on the row height. The constructor takes that height from the font, and
 * both the hit test and the bar's placement use it, which keeps them in step. The selection is a
 * bare index, held apart from the rows and checked against them only when its text is read.
 */
#include "engine/widgets/ListBoxBlitter.h"

#include <stdexcept>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/IconButtonBlitter.h"

namespace GFX {

TListBoxBlitter::TListBoxBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                                 const std::string& fontResourceName, std::unique_ptr<TBlitAnimator> backgroundImage,
                                 std::unique_ptr<TBlitAnimator> selectionImage, int32_t leftMargin, int32_t topMargin,
                                 int32_t selectionYOffset, int32_t maximumEntries)
    : TCompositeBlitter(parent, depth, std::move(initialMotor)), m_selectionImage(std::move(selectionImage)),
      m_topMargin(topMargin), m_selectionYOffset(selectionYOffset), m_maximumEntries(maximumEntries)
{
    // Checked before a child exists, because SelectRow later clones this image without testing it.
    if (!m_selectionImage)
        throw std::invalid_argument("TListBoxBlitter needs a selection image");
    // The depths 110, 105 and 1 place the selection bar between the background and the text.
    m_background = new TDIBBlitter(this, 110, std::make_unique<TStandingMotor>(TMyPoint(0, 0)),
                                   std::move(backgroundImage), THotspot::TopLeft);
    AdvanceTo(TMyTime::Now(), false);
    // An unknown font is left to the text child, which reports it.
    if (TResManager* manager = TResManager::GetSingleton()) {
        if (const auto* font = dynamic_cast<const TFontResource*>(manager->FindResource(fontResourceName))) {
            const int32_t lineHeight = font->GetLineHeight();
            // The spacing is a percentage of the line height, rounded down: a height of 15 with
            // spacing 25 gives 15 + 3 = 18.
            m_rowHeight = lineHeight + lineHeight * font->GetLineSpacing() / 100;
        }
    }
    const TMyPoint corner = m_background->GetLocalRect().origin;
    m_text = new TFontBlitter(this, 1, fontResourceName, "",
                              std::make_unique<TStandingMotor>(TMyPoint(corner.x + leftMargin, corner.y + topMargin)),
                              THotspot::TopLeft);
    m_background->ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& event) { OnMouseDown(event); }, kWidgetHandlerPriority);
}

TListBoxBlitter::~TListBoxBlitter() = default;

int32_t TListBoxBlitter::AddRow(const std::string& text)
{
    m_rows.push_back(text);
    RebuildText();
    return static_cast<int32_t>(m_rows.size()) - 1;
}

void TListBoxBlitter::ClearRows()
{
    m_rows.clear();
    RebuildText();
}

void TListBoxBlitter::RebuildText()
{
    std::string text;
    // The last row ends in a newline too. A row should hold no newline itself, since the hit test
    // counts one line per entry.
    for (const std::string& row : m_rows)
        text += row + "\n";
    m_text->SetText(text);
}

void TListBoxBlitter::SelectRow(int32_t index)
{
    // There is no upper check: an index past the last row still places the bar, while
    // GetSelectedText returns an empty string for it.
    m_selectedRow = index < 0 ? kNoSelection : index;
    if (m_selectedRow == kNoSelection) {
        if (m_selectionBar != nullptr)
            m_selectionBar->MarkObsolete();
        // The pointer is dropped together with the mark, so the next selection builds a new bar
        // instead of moving the obsolete one.
        m_selectionBar = nullptr;
        return;
    }
    const TMyRect background = GlobalToLocalRect(m_background->GetCurrentRect());
    // The target is the bar's centre. With row height 20, top margin 5, no offset and the
    // background at 0, row 2 gives 40 + 10 + 5 = 55, the middle of 45 to 65.
    const TMyPoint target(background.origin.x + background.width / 2, m_selectedRow * m_rowHeight + m_rowHeight / 2 +
                                                                          m_selectionYOffset + m_topMargin +
                                                                          background.origin.y);
    // The first bar appears at its row without gliding. It gets a clone, so the stored image
    // remains for later bars.
    if (m_selectionBar == nullptr) {
        m_selectionBar = new TDIBBlitter(this, 105, std::make_unique<TStandingMotor>(target), m_selectionImage->Clone(),
                                         THotspot::Centre);
        return;
    }
    const TMyTime now = TMyTime::Now();
    auto glide = std::make_unique<TEaseInOutTIF>(now, TMyTime::PlusMilliseconds(now, kSelectionGlideMilliseconds),
                                                 TEaseInOutTIF::kEaseInOut, RepeatMode::PlayOnce, 0);
    m_selectionBar->GetMotorContainer().Enqueue(
        std::make_unique<TStraightMotor>(m_selectionBar->GetMotorPosition(), target, std::move(glide)));
    m_selectionBar->SetStale();
}

std::string TListBoxBlitter::GetSelectedText() const
{
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int32_t>(m_rows.size()))
        return std::string();
    return m_rows[std::size_t(m_selectedRow)];
}

void TListBoxBlitter::OnMouseDown(TUserInteractionEvent& event)
{
    // A font without a line height gives rows of no height: nothing can be hit.
    if (m_rowHeight <= 0)
        return;
    const int32_t top = m_background->GetCurrentRect().origin.y + m_topMargin;
    const int32_t y = event.position.y;
    // Both edges are excluded. With top 100, row height 20 and three rows, 101 to 159 hit: 119
    // selects row 0 and 120 row 1.
    if (y <= top || y >= top + static_cast<int32_t>(m_rows.size()) * m_rowHeight)
        return;
    PlayWidgetSound(m_clickSound);
    SelectRow((y - top) / m_rowHeight);
}

} // namespace GFX
