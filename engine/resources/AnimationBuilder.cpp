/*
 * Turns script elements into resources held by the resource manager: an animation over named
 * frames, a single transformed image, or an animation whose frames are generated by interpolating
 * a transformation. Each build reads its attributes, checks them with a ParseException for bad
 * ones, sets up the object and hands it to the manager last, so an element that fails these checks
 * registers nothing. Animations refer to their frames by name, which is why the order of
 * registration matters.
 */
#include "engine/resources/AnimationBuilder.h"

#include <memory>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/CompositeVisResource.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ScriptParser.h"
#include "engine/resources/TransformedColorDIBRes.h"

namespace GFX {

namespace {

// The singleton is dereferenced directly, so a factory must exist before a transformed image or a
// transform animation is built; plain frame animations do not need one.
TAbstractBlitSurfaceFactory& Factory()
{
    return *TAbstractBlitSurfaceFactory::GetSingleton();
}

// Thousandths of a scale land a hair above the decimal value in single precision (10 × 0.001 is
// slightly more than 0.01), so the limits leave room for that.
constexpr float kThousandthSlack = 1e-6f;

} // namespace

// The script name is stamped on each animation, image and generated frame built through this
// object.
TAnimationBuilder::TAnimationBuilder(TResManager& manager, std::string scriptName)
    : m_manager(manager), m_scriptName(std::move(scriptName))
{
}

// Splits the comma-separated list at its last comma: the names before it must already be
// registered, the one after it is added without a check.
void TAnimationBuilder::BuildFrameAnimation(const TiXmlElement& element, const std::string& frames)
{
    const std::string name = TScriptParser::GetStringAttribute(element, "name", "");
    const int32_t subframes = ReadIntAttribute(element, "subframes", 0);
    const int32_t priority = TScriptParser::ReadPriority(element);
    const int32_t frameStep = ReadIntAttribute(element, "justeverynthframe", 1);
    if (name.empty())
        throw ParseException(
            "Trying to declare an animation with empty name in TResourceBuilder::ProcessBMPAnimationNode");
    if (frameStep < 1)
        throw ParseException("justeverynthframe of animation " + name + " must be at least 1");

    auto animation = std::make_unique<TCompositeVisResource>(subframes);
    animation->SetName(name);
    // For "a,b,c" the last comma is at index 3, so "a" and "b" are looked up and "c" is not; a
    // single name has no comma and skips the lookup altogether.
    const std::size_t lastComma = frames.rfind(',');
    if (lastComma != std::string::npos) {
        std::vector<std::string> listed;
        SplitString(frames.substr(0, lastComma), ',', listed);
        for (const std::string& frame : listed) {
            if (!m_manager.HasResource(frame))
                throw ParseException("Unknown frame " + frame + " encountered while parsing animation " + name +
                                     " in TResourceBuilder::ProcessBMPAnimationNode");
            animation->AddFrame(frame);
        }
    }
    // The last frame may still be defined later; the animation finds it when it is drawn.
    const std::string last = lastComma == std::string::npos ? frames : frames.substr(lastComma + 1);
    // A trailing comma, as in "a,b,", leaves this name empty and adds nothing; both frames were
    // then checked above.
    if (!last.empty())
        animation->AddFrame(last);
    // An empty list ends here: it has no comma and its last name is empty, so no frame was added.
    if (animation->GetFrameCount() == 0)
        throw ParseException("No frame found while a frame was expected while parsing " + name +
                             " in TResourceBuilder::ProcessBMPAnimationNode");
    animation->SetPriority(priority);
    animation->SetScriptName(m_scriptName);
    animation->SetFrameStep(frameStep);
    // Ownership moves to the manager with this call, so the settings have to be made before it.
    m_manager.InsertResource(name, std::move(animation), true);
}

// Builds one image from a source that must already be registered, unlike the last frame of a frame
// animation, which may come later.
void TAnimationBuilder::BuildTransformedImage(const TiXmlElement& element)
{
    const std::string name = TScriptParser::GetRequiredText(element, "name");
    const std::string source = TScriptParser::GetRequiredText(element, "source");
    const int32_t red = ReadIntAttribute(element, "red", 0);
    const int32_t green = ReadIntAttribute(element, "green", 0);
    const int32_t blue = ReadIntAttribute(element, "blue", 0);
    const float scale = ReadFloatAttribute(element, "scale", 1.0f);
    const int32_t hue = ReadIntAttribute(element, "hue", 0);
    const float saturation = ReadFloatAttribute(element, "saturation", 0.0f);
    const float value = ReadFloatAttribute(element, "value", 0.0f);
    const std::string flip = TScriptParser::GetStringAttribute(element, "flip", "no");
    const int32_t rotation = ReadIntAttribute(element, "rotation", 0);
    const TBlitMode blitMode = TScriptParser::ReadBlitMode(element);
    const int32_t priority = TScriptParser::ReadPriority(element);

    if (!m_manager.HasResource(source))
        throw ParseException("Transformation source " + source + " for " + name +
                             " was not found in TResourceBuilder::ProcessTransformedDIBResNode");
    // The limit works out at about 0.010001: a scale of 0.01 is refused, 0.011 passes.
    if (scale <= 0.01f + kThousandthSlack)
        throw ParseException("TransformedDIBRes " + name + " has a too small scale");
    // The factory takes saturation before hue, the reverse of the order in which they are read
    // above. Both are floats, so swapping them would still compile.
    std::unique_ptr<TTransformedColorDIBRes> resource =
        Factory().CreateTransformedRes(static_cast<float>(rotation), source, scale, saturation, static_cast<float>(hue),
                                       value, red, green, blue, flip, 0);
    resource->SetBlitMode(blitMode);
    resource->SetPriority(priority);
    resource->SetScriptName(m_scriptName);
    m_manager.InsertResource(name, std::move(resource), false);
}

// Generates `steps` transformed images of one source, evenly spaced from the start values to the
// end values, registers each as a resource of its own and then registers the animation that lists
// them.
void TAnimationBuilder::BuildTransformAnimation(const TiXmlElement& element)
{
    const std::string name = TScriptParser::GetStringAttribute(element, "name", "");
    const std::string source = TScriptParser::GetStringAttribute(element, "source", "");
    const int32_t smoothBlend = ReadIntAttribute(element, "smoothblend", 0);
    const int32_t steps = ReadIntAttribute(element, "steps", 2);
    const auto startRotation = static_cast<float>(ReadIntAttribute(element, "startrotation", 0));
    const auto endRotation = static_cast<float>(ReadIntAttribute(element, "endrotation", 0));
    const auto startRed = static_cast<float>(ReadIntAttribute(element, "startred", 0));
    const auto startGreen = static_cast<float>(ReadIntAttribute(element, "startgreen", 0));
    const auto startBlue = static_cast<float>(ReadIntAttribute(element, "startblue", 0));
    const auto endRed = static_cast<float>(ReadIntAttribute(element, "endred", 0));
    const auto endGreen = static_cast<float>(ReadIntAttribute(element, "endgreen", 0));
    const auto endBlue = static_cast<float>(ReadIntAttribute(element, "endblue", 0));
    const std::string flip = TScriptParser::GetStringAttribute(element, "flip", "no");
    const float startScale = ReadFloatAttribute(element, "startscale", 1.0f);
    const float endScale = ReadFloatAttribute(element, "endscale", 1.0f);
    // The start hue is written in thousandths, the end hue in whole units, as the scripts have it.
    const float startHue = ReadFloatAttribute(element, "starthue", 0.0f);
    const auto endHue = static_cast<float>(ReadIntAttribute(element, "endhue", 0));
    const float startSaturation = ReadFloatAttribute(element, "startsaturation", 0.0f);
    const float endSaturation = ReadFloatAttribute(element, "endsaturation", 0.0f);
    const float startValue = ReadFloatAttribute(element, "startvalue", 0.0f);
    const float endValue = ReadFloatAttribute(element, "endvalue", 0.0f);
    const float defaultDuration = ReadFloatAttribute(element, "defaultduration", 0.0f);
    const TBlitMode blitMode = TScriptParser::ReadBlitMode(element);
    const int32_t priority = TScriptParser::ReadPriority(element);
    const int32_t playMode =
        TScriptParser::ParsePlayMode(TScriptParser::GetStringAttribute(element, "playmode", "playonce"));

    // The value goes to the same constructor argument that "subframes" fills in
    // BuildFrameAnimation, hence the wording of the message. 0 and 1 go with any permitted step
    // count; 2 or more need exactly two steps.
    if (smoothBlend > 1 && steps != 2)
        throw ParseException("subframes>1 must not be combined with any number of steps !=2");
    if (!m_manager.HasResource(source))
        throw ParseException("Transformation source " + source + " for " + name +
                             " was not found in TResourceBuilder::ProcessTransformAnimationNode");
    // Two steps as the minimum also keeps the divisor steps - 1 in the loop from being 0.
    if (steps < 2)
        throw ParseException("Transformanimation " + name + " has less than 2 steps");
    // Looser than the limit for a single image: 0.01 passes here. Checking the two ends is enough,
    // because the scales between them are interpolated and, rounding aside, cannot fall below the
    // smaller one.
    if (startScale < 0.009f)
        throw ParseException("Transformanimation " + name + " has a too small StartScale");
    if (endScale < 0.009f)
        throw ParseException("Transformanimation " + name + " has a too small EndScale");

    auto animation = std::make_unique<TCompositeVisResource>(smoothBlend);
    animation->SetName(name);
    animation->SetDefaultDuration(defaultDuration);
    animation->SetPlayMode(playMode);
    for (int32_t i = 0; i < steps; ++i) {
        // Runs from 0 at the first frame to 1 at the last, both ends included: a rotation from 0
        // to 360 in 5 steps gives 0, 90, 180, 270 and 360.
        const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
        const auto at = [t](float start, float end) { return start + (end - start) * t; };
        // Rotation and colour offsets are cut to whole numbers towards zero: red from 0 to 255 in
        // 3 steps gives 0, 127 (from 127.5) and 255, and down to -255 the middle is -127.
        const auto whole = [&](float start, float end) { return static_cast<int32_t>(at(start, end)); };
        std::unique_ptr<TTransformedColorDIBRes> frame = Factory().CreateTransformedRes(
            static_cast<float>(whole(startRotation, endRotation)), source, at(startScale, endScale),
            at(startSaturation, endSaturation), at(startHue, endHue), at(startValue, endValue), whole(startRed, endRed),
            whole(startGreen, endGreen), whole(startBlue, endBlue), flip, 0);
        frame->SetPriority(priority);
        frame->SetBlitMode(blitMode);
        frame->SetScriptName(m_scriptName);
        // Each frame asks with the same base, the animation's name followed by "0", and relies on
        // the manager to tell them apart. The previous frame is already inserted when the next
        // name is requested; collecting the frames first and inserting them later would change
        // that.
        const std::string frameName = m_manager.MakeUniqueName(name + "0");
        m_manager.InsertResource(frameName, std::move(frame), false);
        animation->AddFrame(frameName);
    }
    animation->SetScriptName(m_scriptName);
    // The animation goes in after its frames, so the names it lists have been registered by the
    // time it can be looked up.
    m_manager.InsertResource(name, std::move(animation), false);
}

} // namespace GFX
