/*
 * Handles the animation and transformed-image nodes of a script. Each hook returns at once while a
 * plan is being read, so these nodes note no source pictures. Otherwise the element goes to a
 * builder made for that one call from the resource manager and the current script name. The GIF
 * hook does more first: it stores the frames in the archive during a build and registers one
 * colour image per frame, so that the animation can name them.
 */
#include "engine/resources/ResourceBuilder.h"

#include <memory>

#include "engine/foundation/Exceptions.h"
#include "engine/resources/AnimationBuilder.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/PictureCutter.h"

namespace GFX {

namespace {

// The decoded value without blanks, tabs and line ends; a blank when absent.
std::string StrippedAttribute(const TiXmlElement& element, const std::string& name)
{
    // The blank given for an absent attribute is stripped below too, so an absent value and one of
    // blanks both end up empty, which the GIF hook reads as no alpha.
    std::string text = TXMLScriptParserBase::GetStringAttribute(element, name, " ");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

} // namespace

TAnimationBuilder TResourceBuilder::Animations()
{
    return TAnimationBuilder(Manager(), GetScriptName());
}

void TResourceBuilder::ProcessBMPAnimationNode(const TiXmlElement& element)
{
    if (m_planning)
        return;
    Animations().BuildFrameAnimation(element, GetStringAttribute(element, "frames", ""));
}

void TResourceBuilder::ProcessGIFAnimationNode(const TiXmlElement& element)
{
    if (m_planning)
        return;
    const std::string name = GetStringAttribute(element, "name", "");
    const std::string file = GetStringAttribute(element, "frames", "");
    const std::string dynamicAlpha = StrippedAttribute(element, "dynamicalpha");
    const std::string staticAlpha = StrippedAttribute(element, "staticalpha");
    const int32_t frameCount = GetIntAttribute(element, "nrofframes");
    const int32_t priority = ReadPriority(element);
    const TBlitMode blitMode = ReadBlitMode(element);

    // The checks come before anything is stored or registered, so a rejected node leaves no frames
    // behind.
    const bool hasAlpha = !dynamicAlpha.empty() || !staticAlpha.empty();
    if (!dynamicAlpha.empty() && !staticAlpha.empty())
        throw ParseException("gifanimation " + name + " has both static and dynamic alpha attributes");
    if (blitMode == TBlitMode::Additive && hasAlpha)
        throw ParseException("gifanimation " + name + " is additive and has also an alpha channel");
    if (blitMode == TBlitMode::HardLight && hasAlpha)
        throw ParseException("gifanimation " + name + " uses hardlight blend mode and has also an alpha channel");
    if (name.empty())
        throw ParseException(
            "Trying to declare an animation with empty name in TResourceBuilder::ProcessBMPAnimationNode");

    // Only a build decodes the GIF; a reused archive already holds the frames.
    if (m_buildMode)
        m_pictures.StoreGifFrames(file, name, frameCount, *m_archive);

    // For the name "fire" and a count of 3 this gives "fire_frame0,fire_frame1,fire_frame2". A
    // count of 0 or less registers no frame and leaves the list empty.
    std::string frames;
    for (int32_t i = 0; i < frameCount; ++i) {
        const std::string frameName = name + "_frame" + std::to_string(i);
        RegisterColorRes(frameName, priority, blitMode, "");
        frames += (i > 0 ? "," : "") + frameName;
    }
    // The list is passed instead of the element's own "frames" attribute, which names the GIF file
    // here.
    Animations().BuildFrameAnimation(element, frames);
}

void TResourceBuilder::ProcessTransformedDIBResNode(const TiXmlElement& element)
{
    if (m_planning)
        return;
    Animations().BuildTransformedImage(element);
}

void TResourceBuilder::ProcessTransformAnimationNode(const TiXmlElement& element)
{
    if (m_planning)
        return;
    Animations().BuildTransformAnimation(element);
}

} // namespace GFX
