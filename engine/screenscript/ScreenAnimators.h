#pragma once

#include <cstdint>
#include <string>

#include <tinyxml.h>

namespace GFX {

// The animator children of a screen-script element: "staticblitanimator" (an image held for a time)
// and "dynamicblitanimator" (an animation along a time-interval function).

// Whether the element is an animator child.
bool IsAnimatorElement(const TiXmlElement& element);

// The animator child that matches: counted among the animator children only (other children get no
// number), the first whose number is the index (-1: any) and whose "name" is the name (empty: any).
// Null when none does.
const TiXmlElement* FindAnimatorChild(const TiXmlElement& element, const std::string& name, int32_t index);

// The easing of "function": -1 for "linear", else the easing kind of the ease-in-out function (1
// "easein", 2 "easeout", the default, 0 "easeinout"). ParseException
// "invalid blitanimator function type <word>" for any other word.
int32_t ParseTimeFunction(const TiXmlElement& animator);

} // namespace GFX
