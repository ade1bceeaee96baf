#include "engine/resources/ResourceBuilder.h"

#include <FreeImage.h>
#include <memory>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/GifScreening.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/CompositeVisResource.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/TransformedColorDIBRes.h"

namespace GFX {

namespace {

// The decoded value without blanks, tabs and line ends; a blank when absent.
std::string StrippedAttribute(const TiXmlElement& element, const std::string& name)
{
    std::string text = TXMLScriptParserBase::GetStringAttribute(element, name, " ");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

// A multi-page bitmap opened read-only with its pages in memory, closed on every path.
class TMultiPageBitmap
{
public:
    // A damaged file never reaches FreeImage's reader (see GifScreening.h); it is not valid then.
    explicit TMultiPageBitmap(const std::string& path)
        : m_bitmap(IsSoundGifFile(path)
                       ? FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, TRUE, GIF_DEFAULT)
                       : nullptr)
    {
    }
    ~TMultiPageBitmap()
    {
        if (m_bitmap != nullptr)
            FreeImage_CloseMultiBitmap(m_bitmap, 0);
    }
    TMultiPageBitmap(const TMultiPageBitmap&) = delete;
    TMultiPageBitmap& operator=(const TMultiPageBitmap&) = delete;

    bool IsValid() const { return m_bitmap != nullptr; }
    int GetPageCount() const { return FreeImage_GetPageCount(m_bitmap); }
    // A copy of the page; false when it cannot be read.
    bool CopyPage(int index, TMyFIPImage& image) const
    {
        FIBITMAP* page = FreeImage_LockPage(m_bitmap, index);
        if (page == nullptr)
            return false;
        FIBITMAP* copy = FreeImage_Clone(page);
        FreeImage_UnlockPage(m_bitmap, page, FALSE);
        if (copy == nullptr)
            return false;
        static_cast<fipImage&>(image) = copy;
        image.RefreshInfo();
        return true;
    }

private:
    FIMULTIBITMAP* m_bitmap;
};

TAbstractBlitSurfaceFactory& Factory()
{
    return *TAbstractBlitSurfaceFactory::GetSingleton();
}

// Thousandths of a scale land a hair above the decimal value in single precision (10 × 0.001 is
// slightly more than 0.01), so the limits leave room for that.
constexpr float kThousandthSlack = 1e-6f;

} // namespace

void TResourceBuilder::ProcessBMPAnimationNode(const TiXmlElement& element)
{
    BuildFrameAnimation(element, GetStringAttribute(element, "frames", ""));
}

void TResourceBuilder::BuildFrameAnimation(const TiXmlElement& element, const std::string& frames)
{
    const std::string name = GetStringAttribute(element, "name", "");
    const int32_t subframes = ReadIntAttribute(element, "subframes", 0);
    const int32_t priority = ReadPriority(element);
    const int32_t frameStep = ReadIntAttribute(element, "justeverynthframe", 1);
    if (name.empty())
        throw ParseException(
            "Trying to declare an animation with empty name in TResourceBuilder::ProcessBMPAnimationNode");
    if (frameStep < 1)
        throw ParseException("justeverynthframe of animation " + name + " must be at least 1");

    auto animation = std::make_unique<TCompositeVisResource>(subframes);
    animation->SetName(name);
    const std::size_t lastComma = frames.rfind(',');
    if (lastComma != std::string::npos) {
        std::vector<std::string> listed;
        SplitString(frames.substr(0, lastComma), ',', listed);
        for (const std::string& frame : listed) {
            if (!Manager().HasResource(frame))
                throw ParseException("Unknown frame " + frame + " encountered while parsing animation " + name +
                                     " in TResourceBuilder::ProcessBMPAnimationNode");
            animation->AddFrame(frame);
        }
    }
    // The last frame may still be defined later; the animation finds it when it is drawn.
    const std::string last = lastComma == std::string::npos ? frames : frames.substr(lastComma + 1);
    if (!last.empty())
        animation->AddFrame(last);
    if (animation->GetFrameCount() == 0)
        throw ParseException("No frame found while a frame was expected while parsing " + name +
                             " in TResourceBuilder::ProcessBMPAnimationNode");
    animation->SetPriority(priority);
    animation->SetScriptName(GetScriptName());
    animation->SetFrameStep(frameStep);
    Manager().InsertResource(name, std::move(animation), true);
}

void TResourceBuilder::ProcessGIFAnimationNode(const TiXmlElement& element)
{
    const std::string name = GetStringAttribute(element, "name", "");
    const std::string file = GetStringAttribute(element, "frames", "");
    const std::string dynamicAlpha = StrippedAttribute(element, "dynamicalpha");
    const std::string staticAlpha = StrippedAttribute(element, "staticalpha");
    const int32_t frameCount = GetIntAttribute(element, "nrofframes");
    const int32_t priority = ReadPriority(element);
    const TBlitMode blitMode = ReadBlitMode(element);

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

    if (m_buildMode) {
        const std::string path = ImagePath(file);
        const TMultiPageBitmap gif(path);
        if (!gif.IsValid())
            throw ParseException("could not load GIF animation: \n" + path);
        const int pageCount = gif.GetPageCount();
        if (pageCount != frameCount)
            throw ParseException("nrofframes attribute should be " + std::to_string(pageCount) + " in GIF animation " +
                                 name);
        for (int i = 0; i < pageCount; ++i) {
            TMyFIPImage page;
            // GIF pages are palette images; colour resources are of the screen depth.
            if (!gif.CopyPage(i, page) || !page.ConvertToColorDepth(ScreenBitDepth()))
                throw ParseException("could not load GIF animation: \n" + path);
            if (m_flipVertically)
                page.FlipVertical();
            if (GetScale() != 1.0f && !RescaleBy(page, GetScale()))
                throw ParseException("could not rescale resource in  TResourceBuilder::ProcessGIFAnimationNode");
            StoreColorImage(page, name + "_frame" + std::to_string(i));
        }
    }

    std::string frames;
    for (int32_t i = 0; i < frameCount; ++i) {
        const std::string frameName = name + "_frame" + std::to_string(i);
        RegisterColorRes(frameName, priority, blitMode, "");
        frames += (i > 0 ? "," : "") + frameName;
    }
    BuildFrameAnimation(element, frames);
}

void TResourceBuilder::ProcessTransformedDIBResNode(const TiXmlElement& element)
{
    const std::string name = GetRequiredText(element, "name");
    const std::string source = GetRequiredText(element, "source");
    const int32_t red = ReadIntAttribute(element, "red", 0);
    const int32_t green = ReadIntAttribute(element, "green", 0);
    const int32_t blue = ReadIntAttribute(element, "blue", 0);
    const float scale = ReadFloatAttribute(element, "scale", 1.0f);
    const int32_t hue = ReadIntAttribute(element, "hue", 0);
    const float saturation = ReadFloatAttribute(element, "saturation", 0.0f);
    const float value = ReadFloatAttribute(element, "value", 0.0f);
    const std::string flip = GetStringAttribute(element, "flip", "no");
    const int32_t rotation = ReadIntAttribute(element, "rotation", 0);
    const TBlitMode blitMode = ReadBlitMode(element);
    const int32_t priority = ReadPriority(element);

    if (!Manager().HasResource(source))
        throw ParseException("Transformation source " + source + " for " + name +
                             " was not found in TResourceBuilder::ProcessTransformedDIBResNode");
    if (scale <= 0.01f + kThousandthSlack)
        throw ParseException("TransformedDIBRes " + name + " has a too small scale");
    std::unique_ptr<TTransformedColorDIBRes> resource =
        Factory().CreateTransformedRes(static_cast<float>(rotation), source, scale, saturation, static_cast<float>(hue),
                                       value, red, green, blue, flip, 0);
    resource->SetBlitMode(blitMode);
    resource->SetPriority(priority);
    resource->SetScriptName(GetScriptName());
    Manager().InsertResource(name, std::move(resource), false);
}

void TResourceBuilder::ProcessTransformAnimationNode(const TiXmlElement& element)
{
    const std::string name = GetStringAttribute(element, "name", "");
    const std::string source = GetStringAttribute(element, "source", "");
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
    const std::string flip = GetStringAttribute(element, "flip", "no");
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
    const TBlitMode blitMode = ReadBlitMode(element);
    const int32_t priority = ReadPriority(element);
    const int32_t playMode = ParsePlayMode(GetStringAttribute(element, "playmode", "playonce"));

    if (smoothBlend > 1 && steps != 2)
        throw ParseException("subframes>1 must not be combined with any number of steps !=2");
    if (!Manager().HasResource(source))
        throw ParseException("Transformation source " + source + " for " + name +
                             " was not found in TResourceBuilder::ProcessTransformAnimationNode");
    if (steps < 2)
        throw ParseException("Transformanimation " + name + " has less than 2 steps");
    if (startScale < 0.009f)
        throw ParseException("Transformanimation " + name + " has a too small StartScale");
    if (endScale < 0.009f)
        throw ParseException("Transformanimation " + name + " has a too small EndScale");

    auto animation = std::make_unique<TCompositeVisResource>(smoothBlend);
    animation->SetName(name);
    animation->SetDefaultDuration(defaultDuration);
    animation->SetPlayMode(playMode);
    for (int32_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps - 1);
        const auto at = [t](float start, float end) { return start + (end - start) * t; };
        const auto whole = [&](float start, float end) { return static_cast<int32_t>(at(start, end)); };
        std::unique_ptr<TTransformedColorDIBRes> frame = Factory().CreateTransformedRes(
            static_cast<float>(whole(startRotation, endRotation)), source, at(startScale, endScale),
            at(startSaturation, endSaturation), at(startHue, endHue), at(startValue, endValue), whole(startRed, endRed),
            whole(startGreen, endGreen), whole(startBlue, endBlue), flip, 0);
        frame->SetPriority(priority);
        frame->SetBlitMode(blitMode);
        frame->SetScriptName(GetScriptName());
        const std::string frameName = Manager().MakeUniqueName(name + "0");
        Manager().InsertResource(frameName, std::move(frame), false);
        animation->AddFrame(frameName);
    }
    animation->SetScriptName(GetScriptName());
    Manager().InsertResource(name, std::move(animation), false);
}

} // namespace GFX
