#pragma once

// The texts the game puts into the labels of its screens while it runs, made the way the game makes
// them from its data: the pedestal's panel on the temple map (every temple's name, every rank title),
// everything the statue says (its greetings, nose texts and the sayings file of the language) and the
// title of every box the game opens.

#include <functional>
#include <string>
#include <vector>

namespace textfit {

struct TShownText
{
    std::string screen;
    std::string tag;
    // As the label is given it: translated, the player's name still a placeholder.
    std::string text;
};

using TTranslate = std::function<std::string(const std::string&)>;

// dataFolder: the generated data set, ending with "/"; the game's language must be set already.
std::vector<TShownText> GameTexts(const std::string& dataFolder, const std::string& languageCode,
                                  const TTranslate& translate);

} // namespace textfit
