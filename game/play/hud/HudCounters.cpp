/*
 * Writes the game's numbers into the widgets of the game screen and hides what does not apply.
 * Methods that touch the screen go through the element table set by Attach and check both the
 * table and the widget, so a call without a screen, or on a screen lacking the widget, does
 * nothing. Hiding goes one way: no method here shows an element again, so a higher glue count
 * after a lower one does not bring pots back.
 */
#include "game/play/hud/HudCounters.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/Translation.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/play/effects/GluePotFade.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

// From these levels on the player knows the tools and the owl coins, and then the glue.
constexpr int32_t kLastLevelWithToolTip = 20;
constexpr int32_t kLastLevelWithOwlAndGlueTips = 35;

} // namespace

void THudCounters::PrepareEntry(const TEntry& entry)
{
    if (m_elements == nullptr)
        return;
    auto& tips = m_elements->tooltips;
    // Clearing the slot keeps later code from reaching a blitter that is on its way out, and makes
    // a second drop of the same tip harmless.
    const auto dropTip = [&tips](std::size_t index) {
        if (tips[index] != nullptr)
            tips[index]->MarkObsolete();
        tips[index] = nullptr;
    };
    // The level is compared as unsigned, so a negative one counts as a very late level. Level 20
    // keeps the three tips, 21 drops the first, 36 drops all three, and so does -1.
    if (uint32_t(entry.level) > kLastLevelWithToolTip)
        dropTip(0);
    if (uint32_t(entry.level) > kLastLevelWithOwlAndGlueTips) {
        dropTip(1);
        dropTip(2);
    }
    if (!entry.developer) {
        for (GFX::TBlitter* element : m_elements->DeveloperElements())
            if (element != nullptr)
                element->Hide(0);
    } else if (m_elements->jumpToLevel != nullptr) {
        // The jump starts from the level being played.
        m_elements->jumpToLevel->SetText(std::to_string(entry.level));
    }
    if (!entry.mouseButtonsAreTools && m_elements->sliderTop != nullptr)
        m_elements->sliderTop->Hide(0);
}

void THudCounters::ShowScore(int64_t score)
{
    if (m_elements != nullptr && m_elements->score != nullptr)
        m_elements->score->SetValue(static_cast<int32_t>(score));
}

void THudCounters::CountScoreTo(int64_t score)
{
    if (m_elements == nullptr || m_elements->score == nullptr)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The widget is given a 32-bit number, so a larger score is held at 2147483647 instead of
    // wrapping. The count starts now and lasts 1000 ms.
    m_elements->score->AnimateTo(
        static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX)),
        std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 1000), 0, 0));
}

void THudCounters::ShowBoardSize(int32_t width, int32_t height)
{
    if (m_elements != nullptr && m_elements->levelDimensions != nullptr)
        m_elements->levelDimensions->SetText(BoardSizeText(width, height));
}

std::string THudCounters::BoardSizeText(int32_t width, int32_t height)
{
    return GFX::TranslateText("Dim: ") + std::to_string(width) + "x" + std::to_string(height);
}

void THudCounters::ShowComboInfo(const std::string& text)
{
    if (m_elements != nullptr && m_elements->comboInfo != nullptr)
        m_elements->comboInfo->SetText(text);
}

void THudCounters::ShowOwls(int32_t owlsLeft)
{
    if (m_elements == nullptr)
        return;
    // A count above zero only changes the picture and leaves the button alone; zero or a negative
    // count hides both.
    if (owlsLeft > 0) {
        if (m_elements->owlCoins != nullptr)
            m_elements->owlCoins->AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>(OwlCoinImage(owlsLeft)));
        return;
    }
    for (GFX::TBlitter* element : {m_elements->owlCoins, m_elements->owlButton})
        if (element != nullptr)
            element->Hide(300);
}

void THudCounters::ShowGlue(int32_t glueLeft)
{
    if (m_elements == nullptr)
        return;
    // Pot i stays while i is below the count: with 2 left, pots 0 and 1 stay and the others go.
    // Zero or less hides them all.
    for (std::size_t i = 0; i < m_elements->gluePots.size(); ++i)
        if (GFX::TBlitter* pot = m_elements->gluePots[i]; pot != nullptr && int32_t(i) >= glueLeft)
            pot->Hide(0);
}

// ShowGlue keeps the pots below the count, so the pot that matches a drop from 3 to 2 is the one
// with index 2. An index without a pot is ignored.
void THudCounters::FadeGluePot(int32_t index)
{
    if (GFX::TBlitter* pot = GluePot(index))
        TGluePotFade::Start(*pot);
}

// The index is checked here, so callers can pass one worked out from a count. Null also comes back
// for an empty slot.
GFX::TBlitter* THudCounters::GluePot(int32_t index) const
{
    if (m_elements == nullptr || index < 0 || std::size_t(index) >= m_elements->gluePots.size())
        return nullptr;
    return m_elements->gluePots[std::size_t(index)];
}

void THudCounters::ShowLevelNumber(int32_t index)
{
    if (m_elements != nullptr && m_elements->levelCounter != nullptr)
        m_elements->levelCounter->SetText(std::to_string(index));
}

void THudCounters::ShowMistakesAndGuesses(int32_t mistakes, int32_t guesses)
{
    if (m_elements == nullptr)
        return;
    if (m_elements->mistakeCounter != nullptr)
        m_elements->mistakeCounter->SetText(std::to_string(mistakes));
    if (m_elements->guessCounter != nullptr)
        m_elements->guessCounter->SetText(std::to_string(guesses));
}

bool THudCounters::IsToolSliderShown() const
{
    const GFX::TBlitter* slider = m_elements != nullptr ? m_elements->toolSlider : nullptr;
    return slider == nullptr || slider->IsShown();
}

// No value means there is no field, while an empty string means the field holds no text.
// PrepareEntry fills it with the played level for a developer, so unedited text names that level.
std::optional<std::string> THudCounters::JumpToLevelText() const
{
    if (m_elements == nullptr || m_elements->jumpToLevel == nullptr)
        return std::nullopt;
    return m_elements->jumpToLevel->GetText();
}

} // namespace NoNo
