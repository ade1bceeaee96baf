#pragma once

#include <string>
#include <typeinfo>

#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"

namespace GFX {

// Finding a screen's items by tag as the widget class the caller works with. The class is checked:
// an item of another class is no item of the kind asked for, and treating it as one would corrupt
// memory, so it takes the road of a missing item.

// Shows the box "could not find blitter with tag '<tag>' in screen <screen>" (empty caption, OK
// button), then raises TFatalException "could not find blitter with tag <tag> in screen <screen>".
// A wrong class is logged with the class found and the class wanted before that.
[[noreturn]] void ReportMissingBlitter(const std::string& tag, const std::string& screenName,
                                       const TBlitter* found = nullptr, const char* wantedClass = nullptr);

// The item of the tag under the root (FindByTag), which must be a T.
template <class T> T& GetTypedBlitter(TCompositeBlitter& root, const std::string& tag, const std::string& screenName)
{
    TBlitter* found = root.FindByTag(tag);
    if (T* typed = dynamic_cast<T*>(found))
        return *typed;
    ReportMissingBlitter(tag, screenName, found, typeid(T).name());
}

// The same for an item that may be missing: null when there is none; one of another class is still
// reported as missing.
template <class T> T* FindTypedBlitter(TCompositeBlitter& root, const std::string& tag, const std::string& screenName)
{
    TBlitter* found = root.FindByTag(tag);
    if (found == nullptr)
        return nullptr;
    if (T* typed = dynamic_cast<T*>(found))
        return typed;
    ReportMissingBlitter(tag, screenName, found, typeid(T).name());
}

} // namespace GFX
