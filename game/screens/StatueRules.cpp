/*
 * Makes the statue's decisions without touching the screen. ChooseStatueExpression tries the
 * introduction, then a greeting for the date, then a random draw and at last the player's next
 * saying; the first that applies wins. It raises the date check and saying counters through the
 * pointers it is given, so those outlive the call. The texts are catalog ids unless fromSayings is
 * set, so a changed id needs the same change in the catalog.
 */
#include "game/screens/StatueRules.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace NoNo {
namespace {

// The month indexes the table and must be 1 to 12. For 24 December 2025 the sum is 2025 + 506 - 20
// + 5 + 4 + 24 = 2544, which leaves 3, a Wednesday.
int32_t WeekdayOf(int32_t year, int32_t month, int32_t day)
{
    // Sakamoto's rule: 0 is Sunday.
    static const int32_t offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, so a leap day affects only the dates
    // after it.
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

TStatueExpression Happy(const std::string& text)
{
    return {TStatueMood::Happy, text, false, false};
}

// How far a pupil may move from its awake point in each direction, in design units.
struct TReach
{
    int32_t right, left, down, up;
};

TReach ReachOf(TPupil pupil)
{
    return pupil == TPupil::Left ? TReach{23, 12, 8, 7} : TReach{20, 11, 9, 7};
}

GFX::TMyPoint ScaledPoint(int32_t x, int32_t y, float scale)
{
    // The casts cut off the fraction instead of rounding.
    return GFX::TMyPoint(int32_t(float(x) * scale), int32_t(float(y) * scale));
}

} // namespace

TCalendarDate MakeCalendarDate(int32_t year, int32_t month, int32_t day)
{
    return {year, month, day, WeekdayOf(year, month, day)};
}

TCalendarDate EasterSundayOf(int32_t year)
{
    // For 2025: g = 11, h = 23, i = 23, j = 0 and l = 23, which gives month 3 + 63 / 44 = 4 and
    // day 23 + 28 - 31 = 20, so 20 April.
    const int32_t g = year % 19;
    const int32_t h = (19 * g + 24) % 30;
    const int32_t i = h - h / 28;
    const int32_t j = (year + year / 4 + i - 13) % 7;
    const int32_t l = i - j;
    const int32_t month = 3 + (l + 40) / 44;
    // month / 4 is 0 for March and 1 for April, so March's 31 days are taken off only in April.
    const int32_t day = l + 28 - 31 * (month / 4);
    return MakeCalendarDate(year, month, day);
}

bool IsThanksgiving(const TCalendarDate& date)
{
    // Three earlier Thursdays take up days 1 to 21 at most, so the fourth falls on 22 to 28.
    return date.month == 11 && date.weekday == 4 && date.day >= 22 && date.day <= 28;
}

std::optional<TStatueExpression> GreetingForDate(const TCalendarDate& date, const std::string& languageCode)
{
    // Later matches overwrite earlier ones, so the order of the tests sets their priority. Easter
    // Sunday ends up with the Sunday text, and the Easter greeting is heard on Easter Monday.
    std::optional<TStatueExpression> greeting;
    const bool english = languageCode == "en";
    if (date.month == 12 && date.day >= 24 && date.day <= 26)
        greeting = Happy("Frohe Weihnachten, <PLAYERNAME>!");
    const TCalendarDate easter = EasterSundayOf(date.year);
    const TCalendarDate easterMonday = MakeCalendarDate(easter.year, easter.month, easter.day + 1);
    // With Easter on 31 March, as in 2024, adding a day gives 31 + 1 = 32, which matches no real
    // date; 1 April is tested instead.
    const bool mondayInApril = easter.month == 3 && easter.day == 31;
    if ((date.month == easter.month && date.day == easter.day) ||
        (!mondayInApril && date.month == easterMonday.month && date.day == easterMonday.day) ||
        (mondayInApril && date.month == 4 && date.day == 1))
        greeting = Happy("Frohe Ostern, <PLAYERNAME>!");
    if (date.month == 12 && date.day == 31)
        greeting = Happy("Ich w\xFCnsche Dir einen guten Rutsch in neue Jahr!");
    if (date.month == 1 && date.day == 1)
        greeting = Happy("Frohes neues Jahr,  <PLAYERNAME>!");
    if (english && date.month == 7 && date.day == 4)
        greeting = Happy("Let's launch some fireworks to celebrate Independence Day!");
    if (english && IsThanksgiving(date))
        greeting = TStatueExpression{TStatueMood::Hungry, "Hmm... I love thanksgiving!", false, false};
    // A hex escape takes in all hex digits after it, and "e" is one, so the literal is cut after
    // \xDF.
    if (date.month == 10 && date.day == 31)
        greeting = Happy("S\xFC\xDF"
                         "es, oder es gibt saures!");
    if (date.weekday == 0)
        greeting =
            TStatueExpression{TStatueMood::Sleeping, "Endlich Sonntag. Heute kann ich ausschlafen...", false, false};
    return greeting;
}

TStatueExpression ChooseStatueExpression(const TStatueChoiceInputs& inputs)
{
    // Returns before any counter is raised, so an introduction uses up neither a date check nor a
    // saying.
    if (inputs.introduce)
        return Happy("\xDC"
                     "brigens: Mein Name ist Viridovavidiroruvezad, aber du darfst mich Ridor nennen.");
    // The date is looked at when the visit count is 0, 3, 6 and so on, at most three times while
    // the counter lasts. A check counts even when the day has no greeting, and the choice then
    // goes on to the random draw.
    if (inputs.timesShown % 3 == 0 && inputs.dateChecks != nullptr && *inputs.dateChecks < 3) {
        *inputs.dateChecks += 1;
        if (inputs.today)
            if (std::optional<TStatueExpression> greeting = GreetingForDate(inputs.today(), inputs.languageCode))
                return *greeting;
    }
    const int32_t r = inputs.nextRandom ? inputs.nextRandom() : 2;
    // Of the 16 remainders, 0 and 1 have their own texts and the rest lead to the sayings.
    const int32_t k = r % 16;
    if (k == 0)
        return {TStatueMood::Sleeping,
                "Ich werde auf einmal so m\xFC"
                "de!",
                false, false};
    if (k == 1)
        return {TStatueMood::Staring, "Wetten Du traust Dich nicht, mir auf die Nase zu klicken?", false, false};
    const std::vector<std::string>* sayings = inputs.sayings;
    if (sayings != nullptr && !sayings->empty() && inputs.sayingIndex != nullptr) {
        // The stored index just keeps rising and is wrapped on use, so it also fits a list of
        // another length.
        const int32_t i = *inputs.sayingIndex;
        *inputs.sayingIndex = i + 1;
        const int64_t n = int64_t(sayings->size());
        // The second modulo brings a negative index into range: -1 with 5 sayings gives (-1 + 5) %
        // 5 = 4.
        const int64_t chosen = ((int64_t(i) % n) + n) % n;
        return {TStatueMood::Happy, (*sayings)[std::size_t(chosen)], false, true};
    }
    // Without sayings or a player the statue stares silently, as an empty text shows no bubble.
    return {TStatueMood::Staring, std::string(), false, false};
}

const std::vector<std::string>& NoseTexts()
{
    // The list must keep kNoseTextCount entries, as the reaction's index is wrapped by that number
    // and then used unchecked.
    static const std::vector<std::string> texts = {
        "Mach das blo\xDF nicht wieder!",
        "Hatschi!",
        "Das kitzelt!",
        "W\xFCrde mir ein Nasenring stehen?",
        "Was klickst du mich, Du frecher Tor?",
        "Nasengymnastik tut meiner Figur gut.",
        "Sieht meine Nase vielleicht aus wie ein Knopf?",
        "W\xFCrde mir ein Nasenring stehen?",
        "Aua, nicht so brutal!",
        "Meine Nase wird ja noch ganz platt.",
        "Ok, das reicht jetzt.",
        "Ich sagte, das reicht!",
        "Du wagst es, den Halbgott der Takkos zu erz\xFCrnen?",
        "Hast Du keinen Respekt vor Kunstgegenst\xE4nden?",
        "Immer auf die Kleinen!",
        "Gibst Du mir noch nen Klick, geb ich Dir nen Kick!",
        "Hast Du nicht noch ein paar R\xE4tsel zu l\xF6sen?",
        "Du bist ja nur neidisch, weil Deine Nase nicht so sch\xF6n ist.",
        "Kennst Du die Oper \"Der Zinken im Dschungel\"? Meister Ostrogor Pflaumbach schrieb sie \xFC"
        "ber mich: vier Akte nur \xFC"
        "ber meinen Nasenr\xFC"
        "cken!",
    };
    return texts;
}

std::vector<std::string> StatueCatalogTexts()
{
    std::vector<std::string> texts;
    // Each day reaches a different greeting. 21 April 2025 is Easter Monday, since the Sunday
    // itself would give the Sunday text, and "en" opens the two English holidays. A new greeting
    // needs a day here.
    for (const TCalendarDate& day :
         {MakeCalendarDate(2025, 12, 24), MakeCalendarDate(2025, 4, 21), MakeCalendarDate(2025, 12, 31),
          MakeCalendarDate(2026, 1, 1), MakeCalendarDate(2025, 7, 4), MakeCalendarDate(2025, 11, 27),
          MakeCalendarDate(2025, 10, 31), MakeCalendarDate(2025, 6, 1)})
        if (std::optional<TStatueExpression> greeting = GreetingForDate(day, "en"))
            texts.push_back(greeting->text);
    TStatueChoiceInputs inputs;
    inputs.introduce = true;
    texts.push_back(ChooseStatueExpression(inputs).text);
    inputs.introduce = false;
    // 1 is no multiple of 3, so the date branch is skipped; draws 0 and 1 then fetch the two fixed
    // texts.
    inputs.timesShown = 1;
    for (const int32_t random : {0, 1}) {
        inputs.nextRandom = [random] { return random; };
        texts.push_back(ChooseStatueExpression(inputs).text);
    }
    texts.insert(texts.end(), NoseTexts().begin(), NoseTexts().end());
    return texts;
}

TNoseReaction NoseReactionAfter(int32_t clicksBefore)
{
    const int32_t count = clicksBefore + 1;
    TNoseReaction reaction;
    // The texts start over after the nineteenth click, but laugh and frown follow the running
    // total. Click 1 frowns, click 3 laughs, clicks 9 to 17 frown, and click 20 repeats the first
    // text with a grin.
    reaction.textIndex = clicksBefore % kNoseTextCount;
    reaction.laugh = clicksBefore == 2;
    reaction.frown = count == 1 || (count >= 9 && count <= 17);
    return reaction;
}

GFX::TMyPoint PupilAwakePoint(TPupil pupil, float scale)
{
    return pupil == TPupil::Left ? ScaledPoint(788, 246, scale) : ScaledPoint(961, 246, scale);
}

GFX::TMyPoint PupilHungryPoint(TPupil pupil, float scale)
{
    return pupil == TPupil::Left ? ScaledPoint(784, 256, scale) : ScaledPoint(962, 255, scale);
}

GFX::TMyPoint PupilTarget(TPupil pupil, int32_t mouseX, int32_t mouseY, float scale, int32_t width, int32_t height)
{
    const double s = scale;
    // Measured from a point between the two pupils, so both get the same direction.
    const double dx = double(mouseX) - 873.0 * s;
    const double dy = double(mouseY) - 246.0 * s;
    // At least 1, so that a tiny screen causes no division by zero.
    const int32_t thirdWidth = std::max(width / 3, 1);
    const int32_t fifthHeight = std::max(height / 5, 1);
    const double fx = std::clamp(dx / double(thirdWidth), -1.0, 1.0);
    const double fy = std::clamp(dy / double(fifthHeight), -1.0, 1.0);
    const TReach reach = ReachOf(pupil);
    const double reachX = dx > 0 ? reach.right : reach.left;
    const double reachY = dy > 0 ? reach.down : reach.up;
    const GFX::TMyPoint awake = pupil == TPupil::Left ? GFX::TMyPoint(788, 246) : GFX::TMyPoint(961, 246);
    // The sine moves the pupil quickly near the middle and slows it towards its limit. At scale 1
    // and width 1024, a mouse at x = 532 is 341 to the left, a full third, so the left pupil goes
    // to 788 - 12 = 776.
    const double halfPi = std::numbers::pi / 2.0;
    return GFX::TMyPoint(int32_t(awake.x * s + s * std::sin(fx * halfPi) * reachX),
                         int32_t(awake.y * s + s * std::sin(fy * halfPi) * reachY));
}

int32_t BubbleMilliseconds(const std::string& text)
{
    // Counts bytes: "Hatschi!" has 8 and stays for 80 * 8 + 800 = 1440 ms.
    return 80 * int32_t(text.size()) + 800;
}

bool ShowsBubble(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

std::vector<std::string> SplitSayings(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Content that ends in a line end stops here without an extra empty saying: "a\n\nb\n" gives
    // "a", "" and "b".
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            std::string last = content.substr(start);
            if (!last.empty() && last.back() == '\r')
                last.pop_back();
            if (!last.empty())
                lines.push_back(last);
            break;
        }
        // The file is read in binary, so the carriage return of a Windows line end is still there
        // and is removed here.
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> LoadStatueSayings(const std::string& dataFolder, const std::string& languageCode)
{
    // The first file that opens is used, even if it is empty.
    for (const std::string& code : {languageCode, std::string("en")}) {
        std::ifstream file(dataFolder + "statue-sayings-" + code + ".txt", std::ios::binary);
        if (!file)
            continue;
        return SplitSayings(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    return {};
}

} // namespace NoNo
