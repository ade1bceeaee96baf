#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace GFX {

// The element templates of the screen script (the children of its "repository" with a "reposid")
// and their inheritance: an element whose "reposref" names a template gets the attributes it lacks
// from it, and copies of the template's children after its own.
class TScreenRepository
{
public:
    // root: the script's root element, whose "repository" child holds the templates.
    explicit TScreenRepository(TiXmlElement& root);

    // Applies repository inheritance to the element and everything below it. Templates are complete
    // (their own references resolved) before they are copied, and every element is resolved once. A
    // reference that leads back to a template being resolved raises ParseException "cyclic
    // repository reference <id> in row <row>".
    void Resolve(TiXmlElement& element);
    // The template whose "reposid" is the reference; ParseException when there is none.
    TiXmlElement& FindTemplate(const std::string& reference);

private:
    void ResolveElement(TiXmlElement& element, int32_t level);

    TiXmlElement& m_root;
    // The templates being resolved (innermost last), the elements that are complete, and how many
    // copies were made.
    std::vector<std::string> m_chain;
    std::set<const TiXmlNode*> m_resolved;
    std::size_t m_copies = 0;
};

} // namespace GFX
