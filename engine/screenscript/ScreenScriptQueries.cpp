#include "engine/screenscript/ScreenScriptQueries.h"

#include <cstddef>
#include <utility>

namespace GFX {

namespace {

bool IsNameCharacter(char c)
{
    return c != '/' && c != '[' && c != ']' && c != '@' && c != '*' && c != ' ';
}

// Whether the names of the ancestors (outermost first) hold the steps in order, not necessarily
// next to each other. Taking the earliest ancestor for each step never misses a match.
bool AncestorsHoldSteps(const std::vector<const std::string*>& ancestors, const std::vector<std::string>& steps,
                        std::size_t stepCount)
{
    std::size_t step = 0;
    for (std::size_t i = 0; i < ancestors.size() && step < stepCount; ++i) {
        if (*ancestors[i] == steps[step])
            ++step;
    }
    return step == stepCount;
}

} // namespace

std::vector<std::string> ParseScreenQuery(std::string_view expression)
{
    std::vector<std::string> steps;
    while (!expression.empty()) {
        if (!expression.starts_with("//"))
            return {};
        expression.remove_prefix(2);
        std::size_t length = 0;
        while (length < expression.size() && IsNameCharacter(expression[length]))
            ++length;
        if (length == 0)
            return {};
        steps.emplace_back(expression.substr(0, length));
        expression.remove_prefix(length);
    }
    return steps;
}

TiXmlElement* FindFirstQueryMatch(TiXmlNode& context, std::string_view expression)
{
    const std::vector<std::string> steps = ParseScreenQuery(expression);
    if (steps.empty())
        return nullptr;
    TiXmlNode* top = &context;
    while (top->Parent() != nullptr)
        top = top->Parent();

    // Pre-order walk without recursion: a script's nesting depth is its author's to choose.
    std::vector<const std::string*> ancestors;
    std::vector<TiXmlElement*> path;
    TiXmlElement* element = top->ToElement() ? top->ToElement() : top->FirstChildElement();
    while (element != nullptr) {
        if (element->ValueStr() == steps.back() && AncestorsHoldSteps(ancestors, steps, steps.size() - 1))
            return element;
        if (TiXmlElement* child = element->FirstChildElement()) {
            ancestors.push_back(&element->ValueStr());
            path.push_back(element);
            element = child;
            continue;
        }
        // Up until an element with a next sibling is found; a document node above the walk's start
        // ends it.
        while (element != nullptr) {
            if (TiXmlElement* next = element->NextSiblingElement()) {
                element = next;
                break;
            }
            if (path.empty()) {
                element = nullptr;
                break;
            }
            element = path.back();
            path.pop_back();
            ancestors.pop_back();
        }
    }
    return nullptr;
}

} // namespace GFX
