/*
 * Checks a new player's name and supplies the text for a refusal; the first rule broken, in the
 * order tested, is the one reported.
 */
#include "game/screens/PlayerNameRules.h"

namespace NoNo {

TPlayerNameProblem CheckPlayerName(const std::string& name)
{
    if (name.empty())
        return TPlayerNameProblem::Empty;
    if (name.size() > kMaxPlayerNameLength)
        return TPlayerNameProblem::TooLong;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20; the
        // cast keeps accented UTF-8 letters allowed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return TPlayerNameProblem::ForbiddenCharacter;
    }
    // front() needs a non-empty string, which the first check guarantees.
    if (name.front() == '.')
        return TPlayerNameProblem::LeadingDot;
    return TPlayerNameProblem::None;
}

std::string PlayerNameProblemText(TPlayerNameProblem problem)
{
    switch (problem) {
    case TPlayerNameProblem::Empty:
        return "You must enter your name.";
    case TPlayerNameProblem::TooLong:
        return "That name is too long.";
    case TPlayerNameProblem::ForbiddenCharacter:
        return "A name cannot contain / \\ or :";
    case TPlayerNameProblem::LeadingDot:
        return "A name cannot begin with a dot.";
    case TPlayerNameProblem::None:
        break;
    }
    return std::string();
}

} // namespace NoNo
