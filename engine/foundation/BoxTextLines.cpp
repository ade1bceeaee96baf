/*
 * Breaks text into lines in three nested steps: the text is split at its own line feeds, each
 * paragraph at its spaces, and each word that is too long into pieces. Words are then packed onto
 * a line until the next one would exceed the limit.
 */
#include "engine/foundation/BoxTextLines.h"

#include <vector>

namespace GFX {

namespace {
// A word too long for a line, in pieces that fit: after a "/" where one is, else at the limit.
std::vector<std::string> SplitLongWord(std::string word, std::size_t columns)
{
    std::vector<std::string> pieces;
    while (word.size() > columns) {
        std::size_t cut = word.rfind('/', columns - 1);
        // With 10 columns "/data/levels/a" becomes "/data/" and "levels/a". A slash at the very
        // start is passed over, as it would leave a piece of one character.
        cut = cut == std::string::npos || cut == 0 ? columns : cut + 1;
        pieces.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
    pieces.push_back(word);
    return pieces;
}

std::string BreakParagraph(const std::string& paragraph, std::size_t columns)
{
    std::string out;
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        for (const std::string& piece : SplitLongWord(paragraph.substr(start, end - start), columns)) {
            // Two neighbouring pieces of one long word always exceed the limit together, so the
            // joining blank never lands inside a word.
            if (!line.empty() && line.size() + 1 + piece.size() > columns) {
                out += line + '\n';
                line.clear();
            }
            line += line.empty() ? piece : " " + piece;
        }
        start = end + 1;
    }
    return out + line;
}
} // namespace

std::string BreakIntoBoxLines(const std::string& text, std::size_t columns)
{
    // With no columns, a word without a slash would be cut at 0 and never get shorter.
    if (columns == 0)
        return text;
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        out += BreakParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns);
        if (end == std::string::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace GFX
