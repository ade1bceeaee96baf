#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NoNo {

// The tutorials' texts by their labels: the pages (K, S0 … G25), the heads of the mistake popups and
// their explanations. Each is looked up in the catalog when it is used.
enum class TTutorialText : int32_t
{
    K,
    S0,
    S0R,
    S1,
    G1,
    G2,
    G3,
    G4,
    E4,
    G5,
    E5,
    G6,
    E6,
    G7,
    G8,
    E8,
    E9,
    G9,
    H10,
    G10,
    E12,
    G11,
    G12,
    E14,
    G13,
    G15,
    G14,
    E16,
    G17,
    G18,
    G19,
    G20,
    G21,
    G22,
    G23,
    G24,
    G25,
    GEM,
    TRAP,
    TRAPH,
    DONE,
    HAMMER,
    HAND,
    X22,
    XC2,
    XC2R,
    XC4,
    XR2,
    X12,
    X12S,
    X111,
    X31,
    XLEFT1,
    XEASY,
    XSINGLE,
    XONE,
    XLEFT2,
    SOLVEDGEM,
    SOLVEDTRAP,
};

// The texts are a table (TutorialTexts.cpp): a label's source text is its key in the catalogs.
class TTutorialTexts
{
public:
    static constexpr std::size_t kCount = std::size_t(TTutorialText::SOLVEDTRAP) + 1;

    // The text as the catalogs know it, untranslated.
    static const char* Source(TTutorialText label);
    // The text in the player's language.
    static std::string Get(TTutorialText label);
    // The texts one after the other, each in the player's language.
    static std::string Join(const std::vector<TTutorialText>& labels);
};

} // namespace NoNo
