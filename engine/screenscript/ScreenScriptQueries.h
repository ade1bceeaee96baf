#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tinyxml.h>

namespace GFX {

// The two path queries the screen factory asks of its script ("//screen", "//sprites//bitmap"),
// answered by walking the TinyXML tree. A query is a list of element names, each preceded by "//":
// it selects every element of the last name that has elements of the earlier names among its
// ancestors, in that order. The document is the context, so the root element counts too.

// The steps of a query ("//sprites//bitmap" gives "sprites", "bitmap"); empty for anything else.
std::vector<std::string> ParseScreenQuery(std::string_view expression);

// The first element of the query's result in document order, or null. An expression outside the
// form above selects nothing.
TiXmlElement* FindFirstQueryMatch(TiXmlNode& context, std::string_view expression);

} // namespace GFX
