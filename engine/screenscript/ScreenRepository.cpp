#include "engine/screenscript/ScreenRepository.h"

#include <algorithm>

#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/foundation/Exceptions.h"

namespace GFX {

namespace {

// Elements nested deeper than this in the script are refused: the resolution recurses once per
// level.
constexpr int32_t kMaxNesting = 200;
// Repository copies one script may make in all; templates that copy each other several times over
// would otherwise grow the document without bound.
constexpr std::size_t kMaxRepositoryCopies = 200000;

std::string RowText(const TiXmlElement& element)
{
    // TinyXML reports its zero-based row plus one: the line of the start tag.
    return std::to_string(element.Row());
}

bool HasReference(const std::string& reference)
{
    return reference != " ";
}

} // namespace

TScreenRepository::TScreenRepository(TiXmlElement& root) : m_root(root) {}

TiXmlElement& TScreenRepository::FindTemplate(const std::string& reference)
{
    TiXmlElement* repository = m_root.FirstChildElement("repository");
    if (repository == nullptr)
        throw ParseException("could not find repository");
    for (TiXmlElement* candidate = repository->FirstChildElement(); candidate != nullptr;
         candidate = candidate->NextSiblingElement()) {
        if (TXMLScriptParserBase::GetStringAttribute(*candidate, "reposid", "") == reference)
            return *candidate;
    }
    throw ParseException("could not find repository element with reposid=" + reference);
}

void TScreenRepository::Resolve(TiXmlElement& element)
{
    ResolveElement(element, 0);
}

void TScreenRepository::ResolveElement(TiXmlElement& element, int32_t level)
{
    if (m_resolved.contains(&element))
        return;
    if (level > kMaxNesting)
        throw ParseException("screen script nested too deeply in row " + RowText(element));

    const std::string reference = TXMLScriptParserBase::GetStringAttribute(element, "reposref", " ");
    if (HasReference(reference)) {
        if (std::find(m_chain.begin(), m_chain.end(), reference) != m_chain.end())
            throw ParseException("cyclic repository reference " + reference + " in row " + RowText(element));
        TiXmlElement& repositoryElement = FindTemplate(reference);
        // The template is made complete first, so that what it inherits passes on and its children
        // are copied with their own references resolved (and are not expanded a second time).
        m_chain.push_back(reference);
        ResolveElement(repositoryElement, level + 1);
        m_chain.pop_back();

        std::string inherited;
        for (const TiXmlAttribute* attribute = repositoryElement.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            const std::string& name = attribute->NameTStr();
            if (name == "reposid" || element.Attribute(name) != nullptr)
                continue;
            element.SetAttribute(name, attribute->ValueStr());
            inherited += name + ", ";
        }
        if (!inherited.empty() && element.Parent() != nullptr)
            element.Parent()->InsertBeforeChild(
                &element, TiXmlComment(("Attributes inherited from repository: " + inherited).c_str()));

        if (repositoryElement.FirstChildElement() != nullptr) {
            element.InsertEndChild(TiXmlComment("referenced repository child elements"));
            for (const TiXmlElement* child = repositoryElement.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                TiXmlNode* copy = element.InsertEndChild(*child);
                // The copy is complete: everything below it was resolved in the template.
                std::vector<const TiXmlNode*> pending{copy};
                while (!pending.empty()) {
                    const TiXmlNode* node = pending.back();
                    pending.pop_back();
                    m_resolved.insert(node);
                    if (++m_copies > kMaxRepositoryCopies)
                        throw ParseException("screen script repository expands too far in row " + RowText(element));
                    for (const TiXmlElement* below = node->FirstChildElement(); below != nullptr;
                         below = below->NextSiblingElement())
                        pending.push_back(below);
                }
            }
        }
    }

    // A template's own children must not lead back to it.
    const std::string ownId = TXMLScriptParserBase::GetStringAttribute(element, "reposid", " ");
    const bool isTemplate =
        HasReference(ownId) && element.Parent() != nullptr && element.Parent()->ValueStr() == "repository";
    if (isTemplate)
        m_chain.push_back(ownId);
    for (TiXmlElement* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        ResolveElement(*child, level + 1);
    if (isTemplate)
        m_chain.pop_back();
    m_resolved.insert(&element);
}

} // namespace GFX
