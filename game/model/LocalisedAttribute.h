#pragma once

#include <string>

#include <tinyxml.h>

namespace NoNo {

// The required attribute name + language code; a missing one raises ParseException with the
// element, the attribute and the row. Our data carries English and German texts only, so for any
// other language a missing text is taken from the English attribute instead, and the main log says
// so; an element without that either raises ParseException for the attribute of the language.
std::string GetLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code);

// Whether the element carries the attribute name + language code.
bool HasLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code);

} // namespace NoNo
