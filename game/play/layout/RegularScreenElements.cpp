/*
 * Collects typed pointers to the tagged elements of a game screen and settles which glue-pot
 * layout stays. Look sends each tag through one small lookup object, which holds the choice
 * between failing on a missing element and leaving it null. Besides looking, it changes the
 * screen: the pots of the other layout are marked obsolete and the remaining ones get common tags.
 * The struct holds plain pointers, so it is of use only while the screen's elements live.
 */
#include "game/play/layout/RegularScreenElements.h"

#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/TypedBlitterLookup.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"

namespace NoNo {

namespace {

class TLookup
{
public:
    TLookup(GFX::TCompositeBlitter& screen, const std::string& screenName, TRegularScreenElements::TNeed need)
        : m_screen(screen), m_screenName(screenName), m_need(need)
    {
    }

    template <class T> T* Get(const std::string& tag) const
    {
        // With Every the result is the address of a reference and so not null; a missing tag ends
        // in the lookup's error. With WhatIsThere the pointer may be null and the caller has to
        // check it.
        if (m_need == TRegularScreenElements::TNeed::Every)
            return &GFX::GetTypedBlitter<T>(m_screen, tag, m_screenName);
        return GFX::FindTypedBlitter<T>(m_screen, tag, m_screenName);
    }

private:
    GFX::TCompositeBlitter& m_screen;
    // Held by reference, so the screen name must outlive the lookup; here both live within one
    // call of Look.
    const std::string& m_screenName;
    TRegularScreenElements::TNeed m_need;
};

} // namespace

TRegularScreenElements TRegularScreenElements::Look(GFX::TCompositeBlitter& screen, const std::string& screenName,
                                                    TNeed need, bool threePots)
{
    const TLookup get(screen, screenName, need);
    TRegularScreenElements elements;
    elements.jewels = get.Get<GFX::TCompositeBlitter>("jewels");
    elements.score = get.Get<GFX::TLCDBlitter>("scorelcd");
    elements.time = get.Get<GFX::TLCDBlitter>("timelcd");
    elements.levelDimensions = get.Get<GFX::TFontBlitter>("leveldimensions");
    elements.comboInfo = get.Get<GFX::TFontBlitter>("comboinfo");
    elements.toolSlider = get.Get<GFX::TBlitter>("toolslider");
    elements.sliderTop = get.Get<GFX::TBlitter>("slidertop");
    elements.handButton = get.Get<GFX::TBlitter>("hand");
    elements.hammerButton = get.Get<GFX::TBlitter>("hammer");
    elements.owlButton = get.Get<GFX::TBlitter>("hintbutton");
    elements.owlCoins = get.Get<GFX::TBlitter>("hintsleft");
    // Layer and tag share the index, so the order of kTimeLapseLayerTags is the order of the
    // layers.
    for (std::size_t i = 0; i < elements.timeLapseLayers.size(); ++i)
        elements.timeLapseLayers[i] = get.Get<GFX::TBlitter>(kTimeLapseLayerTags[i]);
    elements.sun = get.Get<GFX::TBlitter>("sun");
    elements.doors = get.Get<GFX::TCompositeBlitter>("doorcomposite");
    elements.levelCounter = get.Get<GFX::TFontBlitter>("levelcounter");
    elements.guessCounter = get.Get<GFX::TFontBlitter>("ratecounter");
    elements.mistakeCounter = get.Get<GFX::TFontBlitter>("mistakescounter");
    elements.jumpToLevel = get.Get<GFX::TEditBlitter>("jumptolevel");
    elements.skip = get.Get<GFX::TBlitter>("skip");
    elements.skipTen = get.Get<GFX::TBlitter>("skip10");
    for (std::size_t i = 0; i < elements.tooltips.size(); ++i)
        elements.tooltips[i] = get.Get<GFX::TBlitter>("tooltip" + std::to_string(i));

    // The pots of both layouts stand in the script; the one not in use goes.
    const std::string used = threePots ? "glue3-" : "glue4-";
    // Four rounds cover both layouts. With three pots in use, glue3-0 to glue3-2 stay and glue4-0
    // to glue4-3 go; with four in use, glue4-0 to glue4-3 stay and glue3-0 to glue3-2 go.
    for (int32_t i = 0; i < 4; ++i) {
        const std::string index = std::to_string(i);
        // The three-pot layout has no fourth pot.
        const bool inUsed = !threePots || i < 3;
        // Keeps the lookup from asking for glue3-3, which under Every would be a fatal error.
        const bool inUnused = threePots || i < 3;
        if (inUnused)
            if (GFX::TBlitter* unused = get.Get<GFX::TBlitter>((threePots ? "glue4-" : "glue3-") + index))
                unused->MarkObsolete();
        if (!inUsed)
            continue;
        if (GFX::TBlitter* pot = get.Get<GFX::TBlitter>(used + index)) {
            // From here on the pot answers to glue0 to glue3 whichever layout is in use; its
            // layout tag no longer finds it.
            pot->SetTag("glue" + index);
            elements.gluePots[std::size_t(i)] = pot;
        }
    }
    return elements;
}

std::array<GFX::TBlitter*, 6> TRegularScreenElements::DeveloperElements() const
{
    // Entries may be null on a screen looked up with WhatIsThere.
    return {skip, skipTen, jumpToLevel, levelCounter, guessCounter, mistakeCounter};
}

} // namespace NoNo
