#pragma once

#include <string>

#include <tinyxml.h>

namespace NoNo {

// The required attribute name + language code. Our data carries English and German texts only, so
// for any other language the English text stands in; an element with neither raises ParseException
// as a missing required attribute does.
std::string GetLocalisedAttribute(const TiXmlElement& element, const std::string& name, const std::string& code);

} // namespace NoNo
