#pragma once

// The glossary beside the catalogs: per language, the one word for a thing and the variants of it
// that must not appear, and the search for those variants in a text.

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace glossary {

struct Term
{
    std::string language;
    std::string word;
    std::vector<std::string> variants;
};

inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "[de]" starts a language; "word = variant, variant" is a term; "#" starts a comment.
inline std::vector<Term> ParseGlossary(const std::string& text)
{
    std::vector<Term> terms;
    std::istringstream in(text);
    std::string language;
    for (std::string line; std::getline(in, line);) {
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            language = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (line.empty() || equals == std::string::npos)
            continue;
        Term term{language, Trimmed(line.substr(0, equals)), {}};
        std::istringstream variants(line.substr(equals + 1));
        for (std::string variant; std::getline(variants, variant, ',');)
            if (!Trimmed(variant).empty())
                term.variants.push_back(Trimmed(variant));
        terms.push_back(term);
    }
    return terms;
}

// A word of a text: a run of letters (any byte of a UTF-8 sequence counts as one; the ASCII ones
// lower-cased), with
// whether only spaces or hyphens stand between it and the word before.
struct Word
{
    std::string letters;
    bool joinedToPrevious = false;
};

inline bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

inline std::vector<Word> Words(const std::string& text)
{
    std::vector<Word> words;
    std::string between;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsLetter(text[i])) {
            between += text[i++];
            continue;
        }
        Word word;
        word.joinedToPrevious = between.find_first_not_of(" -") == std::string::npos;
        while (i < text.size() && IsLetter(text[i]))
            word.letters += char(std::tolower(static_cast<unsigned char>(text[i++])));
        words.push_back(word);
        between.clear();
    }
    return words;
}

inline bool WordMatches(const std::string& pattern, const std::string& word)
{
    if (!pattern.empty() && pattern.back() == '*')
        return word.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
    return word == pattern;
}

// Whether the variant stands in the text as whole words.
inline bool Contains(const std::string& text, const std::string& variant)
{
    std::vector<std::string> pattern;
    std::istringstream in(variant);
    for (std::string piece; in >> piece;) {
        for (const Word& word : Words(piece))
            pattern.push_back(word.letters);
        if (piece.back() == '*' && !pattern.empty())
            pattern.back() += '*';
    }
    const std::vector<Word> words = Words(text);
    if (pattern.empty() || words.size() < pattern.size())
        return false;
    for (std::size_t start = 0; start + pattern.size() <= words.size(); ++start) {
        std::size_t k = 0;
        while (k < pattern.size() && WordMatches(pattern[k], words[start + k].letters) &&
               (k == 0 || words[start + k].joinedToPrevious))
            ++k;
        if (k == pattern.size())
            return true;
    }
    return false;
}

} // namespace glossary
