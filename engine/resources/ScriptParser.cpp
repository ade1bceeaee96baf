/*
 * Walks a resource script from its root and turns each top-level element into a parsing state or a
 * direct action. ParseScript loads and checks the document, then ParseElements passes every child
 * to the current state, which reports to the hooks of the derived class. Errors travel as
 * exceptions up to ParseScript, which makes a text of them and either asks for a rebuild or
 * reports them. The current row, the images subfolder and the resize filter are members, so states
 * and error texts see the values of the element being read.
 */
#include "engine/resources/ScriptParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/foundation/Translation.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ScriptParserStates.h"

namespace GFX {

namespace {

// FreeImage's rescale filters.
constexpr int32_t kFilterBicubic = 1;
constexpr int32_t kFilterBilinear = 2;
constexpr int32_t kFilterCatmullRom = 4;

// An absent or unknown "filter_method" gives Catmull-Rom, so a misspelt word raises no error.
int32_t ResizeFilterFor(const TiXmlElement& root)
{
    const std::string* method = root.Attribute(std::string("filter_method"));
    if (method != nullptr && *method == "fastest")
        return kFilterBilinear;
    if (method != nullptr && *method == "medium")
        return kFilterBicubic;
    return kFilterCatmullRom;
}

int16_t CurrentScreenBitDepth()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    // Without a surface factory, 32 bits are assumed.
    return factory != nullptr ? factory->GetSurfaceDepth() : int16_t(32);
}

// Children of these elements are many and quick; they do not count as progress.
bool CountsAsProgress(const std::string& tag)
{
    return tag != "char" && tag != "dibcollectionitem" && tag != "transformedres";
}

} // namespace

TScriptParser::TScriptParser(std::string resourceFolder) : m_resourceFolder(std::move(resourceFolder)) {}

TScriptParser::~TScriptParser() = default;

bool TScriptParser::ParseScript(const std::string& scriptName, bool rebuildOnError, bool forceFreshParse)
{
    m_scriptName = scriptName;
    // Stays -1 until the first child is reached, so an error text with row -1 comes from loading,
    // from the root check or from the elements before any child.
    m_currentRow = -1;
    // The parse asks for names it is about to register: they bring no script left for later.
    const TResManager::TLateScriptsHeld held(TResManager::GetSingleton());
    std::string errorText;
    try {
        const std::string path = m_resourceFolder + scriptName;
        if (!FileExists(path))
            throw ParseException("Invalid resource script name: " + path + ", file not found!");
        LoadScript(path, forceFreshParse);
        m_processedCount = 0;
        const TiXmlElement* root = GetCurrentDocument()->FirstChildElement();
        if (root == nullptr || root->ValueStr() != "kscript")
            throw ParseException("First element in script was not an kscript element");
        // The subfolder holds from its element onwards; clearing it keeps the previous script's
        // folder out of this one.
        m_imagesSubFolder.clear();
        ParseElements(*root);
        return true;
    } catch (const TDamagedDataException&) {
        // Already told; it ends the game, it is no error of this script.
        throw;
    } catch (const TGeneralException& error) {
        errorText =
            error.GetMessage() + " at row " + std::to_string(m_currentRow) + " of resource script " + m_scriptName;
    } catch (...) {
        errorText = "E101: Unknown Graphics extraction exception at row " + std::to_string(m_currentRow);
    }
    // Stored before the rebuild, because a parse started from there may fail too and put its own
    // text here.
    m_lastError = errorText;
    // Outside the handlers: the rebuild parses the whole script again.
    if (rebuildOnError)
        return RebuildScript();
    // Never returns, so this path needs no result.
    ReportParseError(errorText);
}

void TScriptParser::ParseElements(const TiXmlElement& root)
{
    // Set before the first element, since the filter applies to the whole script and the hooks may
    // ask for it at any child.
    m_resizeFilter = ResizeFilterFor(root);
    for (const TiXmlElement* element = root.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const std::string& name = element->ValueStr();
        if (name == "jpgtoalpha16") {
            SetParsingState(std::make_unique<TParsingJPGAlphaState>(*this));
        } else if (name == "dib8toalpha16") {
            SetParsingState(std::make_unique<TParsingBMPAlphaState>(*this));
        } else if (name == "jpgtodib") {
            SetParsingState(std::make_unique<TParsingJPGDIBResState>(*this, CurrentScreenBitDepth()));
        } else if (name == "animations") {
            SetParsingState(std::make_unique<TParsingAnimationsState>(*this));
        } else if (name == "transformeddib") {
            SetParsingState(std::make_unique<TParsingTransformedDIBResState>(*this));
        } else if (name == "fontres") {
            // The font and collection states also get the element itself: the loop below hands
            // them only its children, not its attributes.
            SetParsingState(std::make_unique<TParsingFontState>(*this, *element));
        } else if (name == "dibcollection") {
            SetParsingState(std::make_unique<TParsingCollectionState>(*this, *element));
        } else if (name == "singlecharfontres") {
            SetParsingState(std::make_unique<TParsingSingleCharFontState>(*this, GetRequiredText(*element, "name")));
        } else if (name == "stringmap") {
            SetParsingState(std::make_unique<TParsingStringMapState>(*this));
        } else if (name == "intmap") {
            SetParsingState(std::make_unique<TParsingIntMapState>(*this));
        } else if (name == "aliases") {
            SetParsingState(std::make_unique<TParsingAliasesState>(*this));
        } else if (name == "imagessubdir") {
            // The separator is added here, so "board" is kept as "board/" and can be put straight
            // before a file name.
            m_imagesSubFolder = GetStringAttribute(*element, "directory", "") + "/";
        } else if (name == "renameresource") {
            const std::string from = GetStringAttribute(*element, "from", "");
            const std::string to = GetStringAttribute(*element, "to", "");
            RenameResource(from, to);
        } else {
            throw ParseException("Unexpected Element Type with value " + name);
        }

        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            // Set before the child is handled, so that an exception from it names its row.
            // Top-level elements do not set it: an error in one carries the row of the last child
            // before it.
            m_currentRow = child->Row();
            // Children of an element that selects no state go to the previous one, if any.
            if (m_currentState)
                m_currentState->HandleElement(*child);
            if (CountsAsProgress(child->ValueStr()))
                AdvanceProgress();
            if (m_keepCursorMoving)
                m_keepCursorMoving();
        }
        // The element itself counts as one step besides its children: a "stringmap" with 3 entries
        // makes 4 steps, a "dibcollection" with 50 "dibcollectionitem" children just 1.
        AdvanceProgress();
    }
}

void TScriptParser::AdvanceProgress()
{
    // Counted even without a bar, so GetProcessedCount does not depend on one being shown.
    ++m_processedCount;
    if (m_progressBar == nullptr)
        return;
    // Never past the maximum; the full bar stays full.
    const int32_t value = m_progressBar->GetValue();
    m_progressBar->SetValue(value < m_progressBar->GetMaximum() ? value + 1 : value);
    m_progressBar->SetDirty();
    // A bar of fewer than 100 steps redraws at every element.
    const int32_t period = std::max(m_progressBar->GetMaximum() / 100, 1);
    // The count, not the bar's value, sets the rhythm: with a maximum of 1000 the period is 10, so
    // every tenth step draws, also once the bar is full.
    if (m_processedCount % period == 0 && m_drawFrame)
        m_drawFrame();
}

void TScriptParser::ReportParseError(const std::string& text)
{
    const std::string address = TResManager::kDefaultMakerWebAddress;
    ShowMessageBox(
        GFX::TranslateText("Fatal Error: ") + text + "\r\n\r\n" +
            GFX::TranslateText("A critical error occurred while trying to load the graphics. Please try "
                               "again. If this should not help, try uninstalling the game and installing the "
                               "latest version from " +
                               address +
                               ".\nIf this should not help either, then please visit our website to get "
                               "technical support and mention error code above. Thanks in advance for your "
                               "help!"),
        GFX::TranslateText("A fatal Error occurred while parsing the graphics resource script!"),
        GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
    // The log singleton may not exist, in which case only the message box and the exception tell
    // of the error.
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine("LOADING GRAPHICS FROM " + m_resourceFolder + m_scriptName + " FAILED! ERROR REASON: " + text);
        // Flushed before the throw, so the reason is on its way to the file before the program
        // starts to end.
        log->Flush();
    }
    // Nothing may run on graphics that did not load, and whoever started the game must see that it
    // failed: the program ends at its top, after saving what the player has.
    throw TDamagedDataException("the resource script " + m_resourceFolder + m_scriptName + " is damaged: " + text);
}

void TScriptParser::SetParsingState(std::unique_ptr<TScriptParserState> state)
{
    // The state stays in place after its element's children are done, until another element
    // selects a new one.
    m_currentState = std::move(state);
}

int32_t TScriptParser::ParsePriority(const std::string& text)
{
    if (text == "low")
        return 0;
    if (text == "middle")
        return 1;
    if (text == "high")
        return 2;
    throw ParseException("Unknown priority value of " + text + " encountered");
}

bool TScriptParser::ParseExtractionMode(const std::string& text)
{
    return text == "accurate";
}

int32_t TScriptParser::ParseCharFormat(const TiXmlElement& element)
{
    const std::string type = GetStringAttribute(element, "type", "normal");
    if (type == "normal")
        return 0;
    if (type == "strong")
        return 1;
    throw ParseException("Invalid char formatting type: " + type);
}

int32_t TScriptParser::ParsePlayMode(const std::string& text)
{
    if (text == "playonce")
        return 0;
    if (text == "playoncebackwards")
        return 1;
    if (text == "repeatascending")
        return 2;
    if (text == "repeatbackforth")
        return 3;
    throw ParseException("invalid playmode " + text);
}

std::string TScriptParser::GetRequiredText(const TiXmlElement& element, const std::string& name)
{
    // Only a missing attribute raises the error; one that is present but empty is returned as an
    // empty text.
    if (const std::string* value = element.Attribute(name))
        return *value;
    throw ParseException(element.ValueStr() + " node has no " + name + " attribute in row " +
                         std::to_string(element.Row()));
}

std::string TScriptParser::GetOptionalText(const TiXmlElement& element, const std::string& name,
                                           const std::string& defaultValue)
{
    const std::string* value = element.Attribute(name);
    return value != nullptr ? *value : defaultValue;
}

int32_t TScriptParser::ReadPriority(const TiXmlElement& element)
{
    const std::string* value = element.Attribute(std::string("priority"));
    // Only absence gives the default; a word that ParsePriority does not know still raises
    // ParseException.
    return value != nullptr ? ParsePriority(*value) : TVisResource::kPriorityMiddle;
}

TBlitMode TScriptParser::ReadBlitMode(const TiXmlElement& element)
{
    const std::string* value = element.Attribute(std::string("blitmode"));
    return value != nullptr ? TParsingJPGDIBResState::ParseBlitMode(*value) : TBlitMode::Normal;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, while -0.4 becomes -0.9 and is cut to
// 0. NaN gives 0, and values beyond the range stop at its ends.
int32_t TScriptParser::RoundToInt(float value)
{
    const float rounded = value >= 0.0f ? value + 0.5f : value - 0.5f;
    if (std::isnan(rounded))
        return 0;
    // Casting a float outside the int32_t range is undefined, so both ends are caught before the
    // cast. The upper test uses 2147483648 because a float cannot hold 2147483647 exactly.
    if (rounded <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    if (rounded >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

// Replaces both hooks at once; passing an empty function switches that hook off, as the callers
// test each one before calling it.
void TScriptParser::SetFrameHooks(std::function<void()> drawFrame, std::function<void()> keepCursorMoving)
{
    m_drawFrame = std::move(drawFrame);
    m_keepCursorMoving = std::move(keepCursorMoving);
}

} // namespace GFX
