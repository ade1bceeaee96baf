#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Singleton.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/BlitAnimator.h"

namespace GFX {

// Builds the game's screens from the screen script "screens-processed.kss": a caller names a screen
// and receives a new composite whose children are the screen's items (texts, images, buttons, check
// boxes, sliders, list boxes, edit fields, tooltips, composites and filters), tagged so that game
// code can find them. The script also holds element templates (the repository) that items inherit
// from, and sprites: named animation sequences that game code plays on its own blitters.
//
// The script is read, indexed and its repository resolved at the first screen request, once per
// run. Script units are scaled by the surface factory's scale factor. Main thread only.
class TScreenFactory : public TXMLScriptParserBase, public Singleton<TScreenFactory>
{
public:
    static constexpr const char* kScriptName = "screens-processed.kss";

    // The script is read from the folder (ending in "/") at the first request.
    explicit TScreenFactory(std::string dataFolder);
    ~TScreenFactory() override;

    // The screen of the id as a new composite under the parent, at the depth, placed at (0, 0) of
    // the parent. A script error (ParseException) shows the box "Fatal Parse Exception" and gives
    // null; what was built of the screen is removed again. An id holding "_noscript" gives an empty
    // composite without asking the script. With applyCursor, a "cursor" the screen names becomes
    // the mouse cursor. A script that cannot be read ends the game with a clear message
    // (ReportScriptDamage raises TDamagedDataException).
    TCompositeBlitter* CreateScreen(const std::string& id, TCompositeBlitter& parent, int32_t depth,
                                    bool insertAtFront = false, bool applyCursor = false);
    // The same without a parent: the caller owns the screen.
    std::unique_ptr<TCompositeBlitter> CreateScreen(const std::string& id, int32_t depth, bool applyCursor = false);

    // Queues every animator child of the sprite (or screen) of that name on the blitter, back to
    // back from the start time. An unknown name ends the game with a clear message ("screens script
    // error: could not find indexed element <name>"); script errors raise
    // ParseException. The script is read first when no screen has been requested yet.
    void PlaySprite(const std::string& name, TBlitter& blitter, const TMyTime& startTime);

    // The screen of that id or the sprite of that tag; null when the index has neither.
    TiXmlElement* FindIndexedElement(const std::string& name) const;

    // Loads the script with a fresh parse and indexes its screens and sprites.
    void IndexScript(const std::string& path);
    // Indexes the first element the query selects and the elements that follow it as siblings, by
    // the attribute. ParseException for an element without it and for a value indexed already.
    void IndexNodes(const std::string& expression, const std::string& attribute);
    // Builds the element's child items into the composite, the first at firstDepth and each next one
    // deeper by one; returns the depth after the last.
    int32_t BuildElements(const TiXmlElement& element, TCompositeBlitter& composite, int32_t firstDepth);

    // The animator child picked by name (empty: any) and by number among the animator children (-1:
    // any), started at the time; null when optional and not found, else ParseException.
    std::unique_ptr<TBlitAnimator> BuildBlitAnimator(const TiXmlElement& element, const TMyTime& startTime,
                                                     const std::string& name, int32_t index, bool optional);
    // Queues the animator children from number firstIndex on, each starting when the one before ends.
    void QueueAnimators(int32_t firstIndex, TMyTime startTime, const TiXmlElement& element, TBlitter& blitter);
    // "playmode": 0 "playonce" (default), 1 "playoncebackwards", 2 "repeatascending", 3 "repeatbackforth".
    static int32_t ParsePlayMode(const TiXmlElement& element);

    // "relorigintranslation" moves the screen origin, "absorigintranslation" sets it.
    void ApplyOriginTranslation(const TiXmlElement& element);
    // "xpos", "ypos" plus the screen origin, scaled and rounded.
    TMyPoint ReadPosition(const TiXmlElement& element) const;
    std::unique_ptr<TStandingMotor> MakeStandingMotor(const TiXmlElement& element) const;
    // The hotspot of "align" (default "lu").
    static THotspot ParseAlignment(const TiXmlElement& element);
    // "focused" is "true".
    static bool IsFocused(const TiXmlElement& element);
    // True when the resource manager holds a resource or alias of the name, else ParseException
    // "Screen script parse error: Resource <name> does not exist".
    static bool CheckResource(const std::string& name);

    // The hit rectangle of "abscoords" or "relcoords" as (x1, y1, x2 - x1, y2 - y1), each truncated;
    // nothing when the element has neither.
    std::optional<TMyRect> ReadHitRect(const TiXmlElement& element) const;
    // trunc(value × s + 0.5) and trunc(value × s) with the surface factory's scale factor s.
    int32_t Scaled(int32_t value) const;
    int32_t Truncated(int32_t value) const;
    float GetScaleFactor() const;
    // The sound names of buttons and the like: blanks and line ends trimmed, missing gives "".
    static std::string ReadSoundName(const TiXmlElement& element, const std::string& name);
    // Children of "compositeblitter" and "bufferedcompositeblitter": placed from the composite's own
    // (0, 0); the screen origin holds again after them.
    void BuildNestedComposite(const TiXmlElement& element, TCompositeBlitter& composite);

    const TMyPoint& GetScreenOrigin() const { return m_screenOrigin; }
    std::size_t GetIndexSize() const { return m_index.size(); }
    const std::string& GetDataFolder() const { return m_dataFolder; }

private:
    // Reads, indexes and resolves the script when no document is current.
    void PrepareScript();
    // A script that cannot be read, or holds what the factory cannot build: a message box, a log
    // line, and the game ends with a failure code.
    [[noreturn]] void ReportScriptDamage(const std::string& text) const;
    // Builds the screen's items into the composite; ParseException on script errors.
    void BuildScreen(const std::string& id, TCompositeBlitter& screen, bool applyCursor);
    std::string m_dataFolder;
    TMyPoint m_screenOrigin;
    // Screens by "id" and sprites by "tag"; the elements belong to the current document.
    std::map<std::string, TiXmlElement*> m_index;
    // How deep the items being built are nested in composites.
    int32_t m_buildLevel = 0;
};

} // namespace GFX
