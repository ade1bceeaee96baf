#include "game/model/LocalisedAttribute.h"

#include "engine/resources/XMLScriptParserBase.h"

namespace NoNo {

std::string GetLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code)
{
    if (code != "en" && element.Attribute(name + code) == nullptr && element.Attribute(name + "en") != nullptr)
        return GFX::TXMLScriptParserBase::GetStringAttribute(element, name + "en", "");
    return GFX::TXMLScriptParserBase::GetStringAttribute(element, name + code, "");
}

} // namespace NoNo
