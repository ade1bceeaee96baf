#pragma once

// The talking statue's decisions without a screen: the greetings by date, the first expression of a
// visit, the nose-click series, where the pupils look and the sayings file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Point.h"

namespace NoNo {

// A local calendar day; weekday 0 is Sunday.
struct TCalendarDate
{
    int32_t year = 2000;
    int32_t month = 1;
    int32_t day = 1;
    int32_t weekday = 6;

    friend bool operator==(const TCalendarDate&, const TCalendarDate&) = default;
};

// A day with its weekday worked out (Gregorian calendar).
TCalendarDate MakeCalendarDate(int32_t year, int32_t month, int32_t day);
// Easter Sunday of the year (valid from 1900 to 2099).
TCalendarDate EasterSundayOf(int32_t year);
// The fourth Thursday of November.
bool IsThanksgiving(const TCalendarDate& date);

enum class TStatueMood
{
    Happy,
    Hungry,
    Staring,
    Sleeping
};

struct TStatueExpression
{
    TStatueMood mood = TStatueMood::Staring;
    // A catalog message id, or a saying from the file (then `fromSayings`).
    std::string text;
    bool frown = false;
    bool fromSayings = false;

    friend bool operator==(const TStatueExpression&, const TStatueExpression&) = default;
};

// The holiday greeting of the day, if any (the Sunday greeting wins over a holiday on a Sunday).
std::optional<TStatueExpression> GreetingForDate(const TCalendarDate& date, const std::string& languageCode);

// What the first expression of a visit reads and changes.
struct TStatueChoiceInputs
{
    bool introduce = false;
    int32_t timesShown = 0;
    int32_t* dateChecks = nullptr;  // the run's count of date checks, raised here
    int32_t* sayingIndex = nullptr; // the player's next saying; null without a player
    const std::vector<std::string>* sayings = nullptr;
    std::function<TCalendarDate()> today;
    std::function<int32_t()> nextRandom;
    std::string languageCode;
};
TStatueExpression ChooseStatueExpression(const TStatueChoiceInputs& inputs);

constexpr int32_t kNoseTextCount = 19;
// The nose texts, catalog ids in the order of the series.
const std::vector<std::string>& NoseTexts();

struct TNoseReaction
{
    int32_t textIndex = 0;
    bool laugh = false;
    bool frown = false;

    friend bool operator==(const TNoseReaction&, const TNoseReaction&) = default;
};
// Every text the statue looks up in the catalog: greetings, its other words and the nose texts.
std::vector<std::string> StatueCatalogTexts();

// The reaction to a click when `clicksBefore` clicks of the run came before it.
TNoseReaction NoseReactionAfter(int32_t clicksBefore);

// Where a pupil looks for a mouse position; scale s, screen W x H pixels.
enum class TPupil
{
    Left,
    Right
};
GFX::TMyPoint PupilAwakePoint(TPupil pupil, float scale);
GFX::TMyPoint PupilHungryPoint(TPupil pupil, float scale);
GFX::TMyPoint PupilTarget(TPupil pupil, int32_t mouseX, int32_t mouseY, float scale, int32_t width, int32_t height);

// How long a spoken text keeps its bubble.
int32_t BubbleMilliseconds(const std::string& text);
// Whether a text shows a bubble at all (anything besides blanks, tabs and line ends).
bool ShowsBubble(const std::string& text);

// The lines of a sayings file as it is stored: one saying per line, an empty line an empty saying,
// a last line without its line end kept when it holds anything.
std::vector<std::string> SplitSayings(const std::string& content);
// The sayings of the language from the data folder; a missing file falls back to the English one,
// and without that too the statue has no sayings.
std::vector<std::string> LoadStatueSayings(const std::string& dataFolder, const std::string& languageCode);

// Seconds in one expression before the statue falls asleep.
constexpr int32_t kStatueAwakeSeconds = 500;

} // namespace NoNo
