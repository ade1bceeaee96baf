#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NoNo {

class TBoardRow;

// A colour of the professor's highlights.
struct TExplainColour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    friend bool operator==(const TExplainColour&, const TExplainColour&) = default;
};

constexpr TExplainColour kExplainAmber{151, 100, 0, 255};
constexpr TExplainColour kExplainGreen{115, 179, 3, 255};

// An outline around one hint block, drawn after the professor has spoken.
struct TExplainBlockHighlight
{
    int32_t blockIndex = 0;
    TExplainColour colour = kExplainAmber;
    bool otherSide = false;
};

// What the professor says about a line and how he shows it. The game screen draws it; the model
// part (which fields the player is guided through) is applied by TLineExplainer::ApplyGuidance.
struct TLineExplanation
{
    int32_t kind = 0;
    std::string text;
    // The line's own highlight, with its factor (0 for none).
    float lineHighlightFactor = 0.0f;
    bool setsGuidedLine = true;
    // Positions in the line of the fields the player is to solve.
    std::vector<int32_t> guidedFields;
    // Kind 4: the position of the field framed on screen, else -1.
    int32_t framedField = -1;
    std::vector<TExplainBlockHighlight> blockHighlights;
};

// The nine deductions the professor can explain in one line: counts the line, tests the kind's
// condition and builds the text (catalog lookup first, then the placeholders).
class TLineExplainer
{
public:
    static constexpr int32_t kKindCount = 9;

    struct TCounts
    {
        int32_t foundGems = 0;
        int32_t smashedFields = 0;
        int32_t openGems = 0;
        int32_t openTraps = 0;
    };

    static TCounts Count(const TBoardRow& line);
    // Nothing for a line without an unmarked field, for a kind outside 0..8, or when the kind's
    // condition does not hold. The tool is the board's current one (0 hammer, 1 hand, 2 owl).
    static std::optional<TLineExplanation> Explain(const TBoardRow& line, int32_t kind, int32_t currentTool);
    // Sets the guidance bit on exactly the explanation's guided fields of the line.
    static void ApplyGuidance(TBoardRow& line, const TLineExplanation& explanation);
};

} // namespace NoNo
