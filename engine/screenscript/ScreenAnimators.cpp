/*
 * Turns the animator children of a screen-script element into blit animators and queues them on a
 * blitter. BuildBlitAnimator finds a child by name or number, checks its image resource and passes
 * it to the static or the dynamic builder according to its tag. QueueAnimators repeats this for
 * rising numbers and chains the results in time, and PlaySprite does the same for an element
 * looked up by name. Unknown words and frame numbers out of range end in a ParseException.
 */
#include "engine/screenscript/ScreenAnimators.h"

#include <memory>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/foundation/Exceptions.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

namespace {

// Lies outside the easing kinds 0 to 2, so one integer can carry either choice from
// ParseTimeFunction to the builder.
constexpr int32_t kLinearFunction = -1;

std::string RowText(const TiXmlElement& element)
{
    return std::to_string(element.Row());
}

// An attribute that is present and a number.
bool HasIntAttribute(const TiXmlElement& element, const std::string& name)
{
    // Separates a missing or non-numeric attribute from a given 0, which a fallback value alone
    // could not do.
    const std::string* value = element.Attribute(name);
    return value != nullptr && ParseScriptInteger(*value).has_value();
}

std::unique_ptr<TBlitAnimator> BuildStaticAnimator(const TiXmlElement& animator, const std::string& resource,
                                                   const TMyTime& startTime)
{
    // Without a duration the end time equals the start time.
    const int32_t duration = ReadIntAttribute(animator, "duration", 0);
    return std::make_unique<TDummyBlitAnimator>(resource, TMyTime::PlusMilliseconds(startTime, duration));
}

std::unique_ptr<TBlitAnimator> BuildDynamicAnimator(const TiXmlElement& animator, const std::string& resource,
                                                    const TMyTime& startTime)
{
    const int32_t playMode = TScreenFactory::ParsePlayMode(animator);
    const bool repeating = playMode == RepeatMode::RepeatAscending || playMode == RepeatMode::RepeatBackForth;
    // A missing count becomes -1 in the two repeating modes and 0 otherwise, and both values skip
    // the decrement below. A scripted 3 becomes 2, and 1 becomes 0.
    int32_t repeatCount = ReadIntAttribute(animator, "repeatiterations", repeating ? -1 : 0);
    // The script counts passes; the function counts repetitions after the first.
    if (repeatCount > 0)
        --repeatCount;

    // The duration is measured from the delayed start: a delay of 200 and a duration of 500 give
    // an interval from 200 to 700 ms after startTime.
    const TMyTime intervalStart = TMyTime::PlusMilliseconds(startTime, ReadIntAttribute(animator, "delay", 0));
    const TMyTime intervalEnd =
        TMyTime::PlusMilliseconds(intervalStart, TXMLScriptParserBase::GetIntAttribute(animator, "duration"));

    const int32_t function = ParseTimeFunction(animator);
    std::unique_ptr<TTimeIntervalFactorizer> factorizer;
    if (function == kLinearFunction)
        factorizer = std::make_unique<TLinearTIF>(intervalStart, intervalEnd, playMode, repeatCount);
    else
        factorizer = std::make_unique<TEaseInOutTIF>(intervalStart, intervalEnd, function, playMode, repeatCount);
    // Made before the overrides are read, because the last valid frame is known only from the
    // finished animator.
    auto made = std::make_unique<TDynamicBlitAnimator>(resource, std::move(factorizer));

    // A frame outside the animation would name a frame resource that does not exist, which ends the
    // program once it is drawn; the script is refused instead.
    const int32_t lastFrame = made->GetLastFrame();
    if (HasIntAttribute(animator, "overridestartframe")) {
        const int32_t first = ReadIntAttribute(animator, "overridestartframe", 0);
        // Both ends are allowed: with a last frame of 11, the values 0 to 11 pass, while -1 and 12
        // throw.
        if (first < 0 || first > lastFrame)
            throw ParseException("overridestartframe " + std::to_string(first) + " outside the frames of " + resource +
                                 " in row " + RowText(animator));
        if (first > 0)
            made->SetFirstFrame(first);
    }
    if (HasIntAttribute(animator, "overrideendframe")) {
        // The limit was read before any start override was applied, so the end is still checked
        // against the animation's full range.
        const int32_t last = ReadIntAttribute(animator, "overrideendframe", lastFrame);
        if (last < 0 || last > lastFrame)
            throw ParseException("overrideendframe " + std::to_string(last) + " outside the frames of " + resource +
                                 " in row " + RowText(animator));
        if (last != lastFrame)
            made->SetLastFrame(last);
    }
    return made;
}

} // namespace

bool IsAnimatorElement(const TiXmlElement& element)
{
    return element.ValueStr() == "staticblitanimator" || element.ValueStr() == "dynamicblitanimator";
}

// Index and name must both match when both are given. With the children static, text, dynamic,
// index 1 finds the dynamic one, because the text child is skipped without being counted.
const TiXmlElement* FindAnimatorChild(const TiXmlElement& element, const std::string& name, int32_t index)
{
    int32_t number = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!IsAnimatorElement(*child))
            continue;
        // The numbered child has been passed and its name did not match, so no later child can
        // qualify.
        if (index != -1 && number > index)
            return nullptr;
        // A child without a name reads as a single space, so it does not match an ordinary name
        // but is still found when the name is empty.
        if ((index == -1 || index == number) &&
            (name.empty() || TXMLScriptParserBase::GetStringAttribute(*child, "name", " ") == name))
            return child;
        ++number;
    }
    return nullptr;
}

int32_t ParseTimeFunction(const TiXmlElement& animator)
{
    const std::string word = TXMLScriptParserBase::GetStringAttribute(animator, "function", "easeout");
    if (word == "linear")
        return kLinearFunction;
    if (word == "easein")
        return TEaseInOutTIF::kEaseIn;
    if (word == "easeout")
        return TEaseInOutTIF::kEaseOut;
    if (word == "easeinout")
        return TEaseInOutTIF::kEaseInOut;
    throw ParseException("invalid blitanimator function type " + word);
}

// A missing attribute means "playonce". The result also decides which repeat count
// BuildDynamicAnimator assumes when the script gives none.
int32_t TScreenFactory::ParsePlayMode(const TiXmlElement& element)
{
    const std::string word = GetStringAttribute(element, "playmode", "playonce");
    if (word == "playonce")
        return RepeatMode::PlayOnce;
    if (word == "playoncebackwards")
        return RepeatMode::PlayOnceBackwards;
    if (word == "repeatascending")
        return RepeatMode::RepeatAscending;
    if (word == "repeatbackforth")
        return RepeatMode::RepeatBackForth;
    throw ParseException("invalid playmode " + word);
}

// The optional flag covers only a child that is not there, for which the result is null. A child
// that is found but has an invalid play mode, function or frame override throws in either case.
std::unique_ptr<TBlitAnimator> TScreenFactory::BuildBlitAnimator(const TiXmlElement& element, const TMyTime& startTime,
                                                                 const std::string& name, int32_t index, bool optional)
{
    const TiXmlElement* animator = FindAnimatorChild(element, name, index);
    if (animator == nullptr) {
        if (optional)
            return nullptr;
        throw ParseException("Blitanimator with name '" + name + "' not found in element in row " + RowText(element));
    }
    const std::string resource = GetStringAttribute(*animator, "dibres", "");
    CheckResource(resource);
    if (animator->ValueStr() == "staticblitanimator")
        return BuildStaticAnimator(*animator, resource, startTime);
    return BuildDynamicAnimator(*animator, resource, startTime);
}

void TScreenFactory::QueueAnimators(int32_t firstIndex, TMyTime startTime, const TiXmlElement& element,
                                    TBlitter& blitter)
{
    // Ends at the first number that has no animator child. A negative firstIndex queues nothing,
    // since -1 would mean any child to FindAnimatorChild.
    for (int32_t index = firstIndex; index >= 0; ++index) {
        std::unique_ptr<TBlitAnimator> animator = BuildBlitAnimator(element, startTime, "", index, true);
        if (!animator)
            return;
        // In a sequence an animator begins when the one before it ends; its own delay is dropped.
        animator->Restart(startTime);
        // Read after Restart, so it is the end of the shifted interval, and before the move below
        // empties the pointer. If this animator runs from T to T+300, the next one starts at
        // T+300.
        startTime = animator->GetEndTime();
        blitter.QueueAnimator(std::move(animator));
    }
}

void TScreenFactory::PlaySprite(const std::string& name, TBlitter& blitter, const TMyTime& startTime)
{
    PrepareScript();
    const TiXmlElement* element = FindIndexedElement(name);
    // The dereference below relies on ReportScriptDamage not returning.
    if (element == nullptr)
        ReportScriptDamage("screens script error: could not find indexed element " + name);
    QueueAnimators(0, startTime, *element, blitter);
}

} // namespace GFX
