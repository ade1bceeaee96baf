/*
 * Turns a named screen of the XML script into a tree of blitters. The script is loaded, indexed
 * and resolved when no document is current yet; later requests reuse it. CreateScreen makes an
 * empty composite, and BuildScreen finds the element and hands its children to BuildElements,
 * which picks a builder by element name, gives out depths and is entered again for nested groups.
 * Screen origin and nesting level are state shared during a build, so BuildScreen resets both
 * first. Script errors travel up to CreateScreen as ParseException, which shows them and returns
 * null.
 */
#include "engine/screenscript/ScreenFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/foundation/DamagedDataFile.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/MessageBox.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenButtonItems.h"
#include "engine/screenscript/ScreenGroupItems.h"
#include "engine/screenscript/ScreenImageItems.h"
#include "engine/screenscript/ScreenInputItems.h"
#include "engine/screenscript/ScreenRepository.h"
#include "engine/screenscript/ScreenScriptQueries.h"
#include "engine/screenscript/ScreenTextItems.h"

namespace GFX {

namespace {

// Items nested deeper than this in composites are refused: the builders recurse once per level.
constexpr int32_t kMaxNesting = 200;

std::string RowText(const TiXmlElement& element)
{
    // TinyXML reports its zero-based row plus one: the line of the start tag.
    return std::to_string(element.Row());
}

// A double holds every int32_t exactly, so the limits are exact too. Clamping comes before the
// cast because casting a double outside the range of int32_t is undefined behaviour.
int32_t ClampToInt(double value)
{
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, kMin, kMax));
}

// Adding as doubles avoids signed overflow: 2147483647 plus 1 stays at 2147483647 instead of
// wrapping.
int32_t ClampedSum(int32_t a, int32_t b)
{
    return ClampToInt(double(a) + double(b));
}

std::string TrimBlanksAndLineEnds(const std::string& text)
{
    const char* const kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone must leave here, since substr with npos as its start would throw
    // std::out_of_range.
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    // Both positions are inclusive, hence the plus one: for two blanks, "arrow" and a line end,
    // first is 2 and last is 6, which gives 5 characters. Blanks inside the text stay.
    return text.substr(first, last - first + 1);
}

// Removes the screen again unless it was handed out: a failed build leaves nothing behind.
class TPartialScreenGuard
{
public:
    TPartialScreenGuard(TCompositeBlitter& parent, TCompositeBlitter* screen) : m_parent(parent), m_screen(screen) {}
    // Runs on the early return after a ParseException and also when any other exception passes
    // through CreateScreen, so both paths remove the partial screen from its parent.
    ~TPartialScreenGuard()
    {
        if (m_screen != nullptr)
            m_parent.DeleteChild(m_screen);
    }
    // Two guards holding the same screen would delete it twice, so copying is ruled out.
    TPartialScreenGuard(const TPartialScreenGuard&) = delete;
    TPartialScreenGuard& operator=(const TPartialScreenGuard&) = delete;

    // Emptying the pointer while returning it is what keeps the destructor from deleting the
    // screen just handed out.
    TCompositeBlitter* Release() { return std::exchange(m_screen, nullptr); }

private:
    TCompositeBlitter& m_parent;
    TCompositeBlitter* m_screen;
};

void ShowParseFailure(const ParseException& exception)
{
    ShowMessageBox(exception.GetMessage(), "Fatal Parse Exception", GFX::MessageBoxButtons::Ok);
}

using TItemBuilder = TBlitter* (*)(TScreenFactory&, const TiXmlElement&, TCompositeBlitter&, int32_t);

// Builds the item with a builder of its kind made for it.
template <typename TKind, TBlitter* (TKind::*Build)(const TiXmlElement&, TCompositeBlitter&, int32_t)>
TBlitter* BuildItem(TScreenFactory& factory, const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The builder lives only for this call, while the blitter it returns stays in the composite;
    // nothing in the blitter may refer back to the builder.
    TKind builder(factory);
    return (builder.*Build)(element, composite, depth);
}

// Gives null for an unknown name, which BuildElements reports as script damage. The map is built
// once, on the first call. A new kind of item needs an entry here, whereas origin translations and
// "reposcomposite" are handled in BuildElements because they yield no blitter of their own.
TItemBuilder FindBuilder(const std::string& name)
{
    static const std::map<std::string, TItemBuilder> kBuilders = {
        {"label", &BuildItem<TScreenTextItems, &TScreenTextItems::BuildLabel>},
        {"lcd", &BuildItem<TScreenTextItems, &TScreenTextItems::BuildLCD>},
        {"timelcd", &BuildItem<TScreenTextItems, &TScreenTextItems::BuildTimeLCD>},
        {"bitmap", &BuildItem<TScreenImageItems, &TScreenImageItems::BuildBitmap>},
        {"button", &BuildItem<TScreenButtonItems, &TScreenButtonItems::BuildButton>},
        {"checkbox", &BuildItem<TScreenButtonItems, &TScreenButtonItems::BuildCheckBox>},
        {"progressbar", &BuildItem<TScreenImageItems, &TScreenImageItems::BuildProgressBar>},
        {"iconbutton", &BuildItem<TScreenButtonItems, &TScreenButtonItems::BuildIconButton>},
        {"tooltiparea", &BuildItem<TScreenImageItems, &TScreenImageItems::BuildToolTipArea>},
        {"editfield", &BuildItem<TScreenInputItems, &TScreenInputItems::BuildEditField>},
        {"slider", &BuildItem<TScreenInputItems, &TScreenInputItems::BuildSlider>},
        {"listbox", &BuildItem<TScreenInputItems, &TScreenInputItems::BuildListBox>},
        {"compositeblitter", &BuildItem<TScreenGroupItems, &TScreenGroupItems::BuildComposite>},
        {"bufferedcompositeblitter", &BuildItem<TScreenGroupItems, &TScreenGroupItems::BuildBufferedComposite>},
        {"blurfilter", &BuildItem<TScreenGroupItems, &TScreenGroupItems::BuildBlurFilter>},
    };
    const auto found = kBuilders.find(name);
    return found == kBuilders.end() ? nullptr : found->second;
}

} // namespace

TScreenFactory::TScreenFactory(std::string dataFolder) : m_dataFolder(std::move(dataFolder)) {}

TScreenFactory::~TScreenFactory()
{
    // The map holds plain pointers into the document, so clearing it frees no elements.
    m_index.clear();
}

void TScreenFactory::PrepareScript()
{
    // A current document stands for a script already prepared, so the work below is not repeated.
    if (GetCurrentDocument())
        return;
    IndexScript(m_dataFolder + kScriptName);
    TiXmlElement* root = GetCurrentDocument()->RootElement();
    if (root == nullptr)
        throw ParseException("could not find <screens> element");
    // Resolving needs the root, which exists only after IndexScript has loaded the document.
    TScreenRepository(*root).Resolve(*root);
}

void TScreenFactory::ReportScriptDamage(const std::string& text) const
{
    // Damaged data is no crash: no dump and no crash report, but a clear word and a failure code, as
    // for a damaged resource script.
    EndOnDamagedDataFile(m_dataFolder + kScriptName, text);
}

void TScreenFactory::IndexScript(const std::string& path)
{
    if (std::string message; !TryLoadScript(path, true, message))
        ReportScriptDamage(message);
    // Old entries point into the document loaded before, and would also make the same ids fail as
    // duplicates when a script is indexed again.
    m_index.clear();
    IndexNodes("//screen", "id");
    IndexNodes("//sprites//bitmap", "tag");
}

void TScreenFactory::IndexNodes(const std::string& expression, const std::string& attribute)
{
    const std::shared_ptr<TiXmlDocument>& document = GetCurrentDocument();
    if (!document || document->RootElement() == nullptr)
        return;
    // The first match and its following siblings, whatever their names: the script keeps its
    // screens side by side, and its sprites side by side.
    for (TiXmlElement* element = FindFirstQueryMatch(*document->RootElement(), expression); element != nullptr;
         element = element->NextSiblingElement()) {
        const std::string value = GetStringAttribute(*element, attribute, "");
        if (value.empty())
            continue;
        // Screens and sprites share one map, so a sprite tag equal to a screen id is refused just
        // like two equal ids.
        if (m_index.contains(value))
            throw ParseException("Sprite / Screen attribute " + attribute + " " + value +
                                 " is not unique in screens script!");
        m_index.emplace(value, element);
    }
}

TiXmlElement* TScreenFactory::FindIndexedElement(const std::string& name) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}

TCompositeBlitter* TScreenFactory::CreateScreen(const std::string& id, TCompositeBlitter& parent, int32_t depth,
                                                bool insertAtFront, bool applyCursor)
{
    auto* screen =
        new TCompositeBlitter(&parent, depth, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), insertAtFront);
    // Declared before the build starts, so that every way out except Release takes the screen off
    // the parent again.
    TPartialScreenGuard guard(parent, screen);
    try {
        BuildScreen(id, *screen, applyCursor);
    } catch (const ParseException& exception) {
        ShowParseFailure(exception);
        return nullptr;
    }
    return guard.Release();
}

// No guard is needed without a parent: the unique_ptr frees the partial screen on every failing
// path. Only ParseException turns into null; other exceptions reach the caller.
std::unique_ptr<TCompositeBlitter> TScreenFactory::CreateScreen(const std::string& id, int32_t depth, bool applyCursor)
{
    auto screen = std::make_unique<TCompositeBlitter>(nullptr, depth, std::make_unique<TStandingMotor>(TMyPoint(0, 0)));
    try {
        BuildScreen(id, *screen, applyCursor);
    } catch (const ParseException& exception) {
        ShowParseFailure(exception);
        return nullptr;
    }
    return screen;
}

void TScreenFactory::BuildScreen(const std::string& id, TCompositeBlitter& screen, bool applyCursor)
{
    PrepareScript();
    const TiXmlElement* element = FindIndexedElement(id);
    // This test comes before the null check because such an id need not have an element in the
    // script; the composite then stays empty.
    if (id.find("_noscript") != std::string::npos)
        return;
    if (element == nullptr)
        throw ParseException("Fatal error: Could not find screen XML node for " + id);
    // FirstChild counts nodes of any kind, so a screen holding nothing but an XML comment passes
    // and is built without items.
    if (element->FirstChild() == nullptr)
        throw ParseException("Fatal error: XML node for " + id + " is empty in TScreenFactory::CreateScreen");

    m_screenOrigin = TMyPoint(0, 0);
    // An exception thrown inside a nested build skips the decrement in BuildElements and the
    // origin restore in BuildNestedComposite; resetting here keeps a failed screen from affecting
    // the next.
    m_buildLevel = 0;
    BuildElements(*element, screen, 10000);

    // The cursor is set last, so a screen that fails to build leaves the mouse cursor as it was. A
    // missing or blank "cursor" trims to nothing and changes nothing either.
    if (applyCursor) {
        const std::string cursor = TrimBlanksAndLineEnds(GetStringAttribute(*element, "cursor", " "));
        if (!cursor.empty()) {
            if (IGameControl* control = TService<IGameControl>::Get())
                control->SetMouseCursorByName(cursor);
        }
    }
}

int32_t TScreenFactory::BuildElements(const TiXmlElement& element, TCompositeBlitter& composite, int32_t firstDepth)
{
    // The screen's own children are level 1, so level 200 still builds and level 201 throws.
    // Groups of "reposcomposite" count as well, since they come through here too.
    if (++m_buildLevel > kMaxNesting) {
        m_buildLevel = 0;
        throw ParseException("screen script nested too deeply in row " + RowText(element));
    }
    const std::string language = GetLanguageCode();
    int32_t depth = firstDepth;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string onlyForLanguage = GetStringAttribute(*child, "iflang", " ");
        // A blank means no restriction. An item skipped for its language uses up no depth: if the
        // item at 10000 is skipped, the next one gets 10000.
        if (onlyForLanguage != " " && onlyForLanguage != language)
            continue;

        const std::string& name = child->ValueStr();
        TBlitter* built = nullptr;
        if (name == "relorigintranslation" || name == "absorigintranslation") {
            ApplyOriginTranslation(*child);
        } else if (name == "reposcomposite") {
            // The children go into the same composite, not a new one, and share its depth count.
            // With depth 10000 and two children, these get 10001 and 10002, the call returns
            // 10003, and the step at the loop's end puts the next item at 10004. Origin changes
            // made inside stay in force afterwards.
            depth = BuildElements(*child, composite, ClampedSum(depth, 1));
        } else if (const TItemBuilder builder = FindBuilder(name)) {
            built = builder(*this, *child, composite, depth);
        } else {
            ReportScriptDamage("Unknown element " + name + " found in screen script");
        }

        if (built != nullptr) {
            if (child->Attribute("tag") != nullptr)
                built->SetTag(GetStringAttribute(*child, "tag", "-1"));
            // A hidden item is still built and tagged, only fully transparent, so code can find it
            // by its tag and show it later.
            if (GetStringAttribute(*child, "hidden", "false") == "true")
                built->SetAlpha(0.0f);
        }
        // Origin translations take a depth step too, although they build nothing.
        depth = ClampedSum(depth, 1);
    }
    --m_buildLevel;
    return depth;
}

// Depths start at 1 again because the children are ordered within their own composite. The nesting
// level is not reset, so it keeps counting through all composites.
void TScreenFactory::BuildNestedComposite(const TiXmlElement& element, TCompositeBlitter& composite)
{
    const TMyPoint savedOrigin = m_screenOrigin;
    m_screenOrigin = TMyPoint(0, 0);
    BuildElements(element, composite, 1);
    m_screenOrigin = savedOrigin;
}

// Works in unscaled script units; ReadPosition scales later. From origin (10, 20), a relative
// "xtrans" of 5 gives (15, 20), while an absolute "x" of 5 alone gives (5, 0), because a missing
// coordinate counts as 0.
void TScreenFactory::ApplyOriginTranslation(const TiXmlElement& element)
{
    if (element.ValueStr() == "relorigintranslation") {
        m_screenOrigin.x = ClampedSum(m_screenOrigin.x, ReadIntAttribute(element, "xtrans", 0));
        m_screenOrigin.y = ClampedSum(m_screenOrigin.y, ReadIntAttribute(element, "ytrans", 0));
    } else {
        m_screenOrigin.x = ReadIntAttribute(element, "x", 0);
        m_screenOrigin.y = ReadIntAttribute(element, "y", 0);
    }
}

TMyPoint TScreenFactory::ReadPosition(const TiXmlElement& element) const
{
    // Origin and offset are rounded separately, then added. At scale 1.5, origin 1 and offset 1
    // become 2 each and give 4, where scaling their sum of 2 would give 3.
    return TMyPoint(ClampedSum(Scaled(m_screenOrigin.x), Scaled(ReadIntAttribute(element, "xpos", 0))),
                    ClampedSum(Scaled(m_screenOrigin.y), Scaled(ReadIntAttribute(element, "ypos", 0))));
}

std::unique_ptr<TStandingMotor> TScreenFactory::MakeStandingMotor(const TiXmlElement& element) const
{
    // One clock reading serves both arguments, so the motor's two times are equal.
    const TMyTime now = TMyTime::Now();
    return std::make_unique<TStandingMotor>(ReadPosition(element), now, now);
}

THotspot TScreenFactory::ParseAlignment(const TiXmlElement& element)
{
    static const std::pair<const char*, THotspot> kWords[] = {
        {"lu", THotspot::TopLeft},      {"lm", THotspot::LeftMiddle},  {"ll", THotspot::BottomLeft},
        {"ml", THotspot::BottomMiddle}, {"rl", THotspot::BottomRight}, {"rm", THotspot::RightMiddle},
        {"ru", THotspot::TopRight},     {"mu", THotspot::TopMiddle},   {"m", THotspot::Centre},
    };
    // The word must match exactly, with no trimming or change of case; anything outside the table
    // raises ParseException with the row.
    const std::string word = GetStringAttribute(element, "align", "lu");
    for (const auto& [text, hotspot] : kWords) {
        if (word == text)
            return hotspot;
    }
    throw ParseException("Invalid alignment " + word + " found in row " + RowText(element));
}

bool TScreenFactory::IsFocused(const TiXmlElement& element)
{
    return GetStringAttribute(element, "focused", "false") == "true";
}

// Never returns false, so callers may ignore the result. A missing resource manager counts as a
// missing resource.
bool TScreenFactory::CheckResource(const std::string& name)
{
    const TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr || !manager->HasResource(name))
        throw ParseException("Screen script parse error: Resource " + name + " does not exist");
    return true;
}

std::string TScreenFactory::ReadSoundName(const TiXmlElement& element, const std::string& name)
{
    return TrimBlanksAndLineEnds(GetStringAttribute(element, name, " "));
}

// Asked anew on each call and not stored, so every conversion uses the scale in force at that
// moment.
float TScreenFactory::GetScaleFactor() const
{
    return CurrentSurfaceScale();
}

int32_t TScreenFactory::Scaled(int32_t value) const
{
    // Adding a half before truncating rounds positive values to the nearest: 5 at scale 1.5 is
    // 7.5, plus 0.5 is 8. Truncated gives 7 for the same input.
    return ClampToInt(std::trunc(double(value) * double(GetScaleFactor()) + 0.5));
}

std::optional<TMyRect> TScreenFactory::ReadHitRect(const TiXmlElement& element) const
{
    if (element.Attribute("abscoords") == nullptr && element.Attribute("relcoords") == nullptr)
        return std::nullopt;
    const TScriptCoordinates edges = GetCoordinates(element);
    const double scale = GetScaleFactor();
    const auto truncated = [scale](double value) { return ClampToInt(std::trunc(value * scale)); };
    // Width and height come from the unscaled difference of the edges, not from the truncated
    // edges. At scale 1.5, edges 1 and 4 give x 1 and width 4 (4.5 cut), whereas subtracting the
    // truncated edges 6 and 1 would give 5. The subtraction is done in double, so far-apart edges
    // cannot overflow.
    return TMyRect(truncated(edges[0]), truncated(edges[1]), truncated(double(edges[2]) - edges[0]),
                   truncated(double(edges[3]) - edges[1]));
}

int32_t TScreenFactory::Truncated(int32_t value) const
{
    return ClampToInt(std::trunc(double(value) * double(GetScaleFactor())));
}

} // namespace GFX
