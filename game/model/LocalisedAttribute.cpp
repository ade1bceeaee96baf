/*
 * Looks up an XML attribute whose name ends in a language code, falling back to English for
 * languages other than English and German.
 */
#include "game/model/LocalisedAttribute.h"

#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/foundation/LogFile.h"

namespace NoNo {

namespace {

// The languages whose texts our data carries: for them a missing text is an error of the data.
bool DataCarriesLanguage(const std::string& code)
{
    return code == "en" || code == "de";
}

} // namespace

std::string GetLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code)
{
    // With name "Text" and code "fr", "Texten" is read if "Textfr" is missing. When both are
    // missing, the request for "Textfr" goes on below, so the exception names the language asked
    // for.
    if (!DataCarriesLanguage(code) && !HasLocalisedAttribute(element, name, code) &&
        HasLocalisedAttribute(element, name, "en")) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(element.ValueStr() + " node has no " + name + code + " attribute in row " +
                           std::to_string(element.Row()) + ": the English text stands in");
        return GFX::TXMLScriptParserBase::GetStringAttribute(element, name + "en", "");
    }
    return GFX::TXMLScriptParserBase::GetStringAttribute(element, name + code, "");
}

bool HasLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code)
{
    // An attribute that is there but empty counts as present.
    return element.Attribute(name + code) != nullptr;
}

} // namespace NoNo
