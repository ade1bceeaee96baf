// The statue's decisions as tables: greetings by date, Easter and Thanksgiving over many years, the
// first mood of a visit, the nose series, the pupils' reach and the sayings file.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/StatueRules.h"
#include "tests/support/TempFolder.h"

namespace {

using NoNo::MakeCalendarDate;
using NoNo::TStatueMood;

// A table of known Easter Sundays pins the calculation on both sides of the month boundary: 23
// March in 2008 is among the earliest dates, while 25 April in 2038 is the latest that the
// Gregorian calendar allows.
TEST(StatueRulesTest, EasterSundayFollowsTheComputus)
{
    struct Case
    {
        int32_t year, month, day;
    };
    const Case cases[] = {{1900, 4, 15}, {1961, 4, 2},  {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2019, 4, 21},
                          {2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5},  {2038, 4, 25}, {2099, 4, 12}};
    for (const Case& c : cases) {
        const NoNo::TCalendarDate easter = NoNo::EasterSundayOf(c.year);
        EXPECT_EQ(easter.month, c.month) << c.year;
        EXPECT_EQ(easter.day, c.day) << c.year;
        // Weekdays count from 0 for Sunday, so this also catches a date whose weekday was filled
        // in wrongly although month and day are right.
        EXPECT_EQ(easter.weekday, 0) << c.year;
    }
}

// Every year has its Thanksgiving, on the fourth Thursday of November.
TEST(StatueRulesTest, ThanksgivingIsTheFourthThursdayOfNovemberOfEveryYear)
{
    struct Case
    {
        int32_t year, day;
    };
    // The rows cover both ends of the possible range. November 2007 begins on a Thursday, which
    // gives the 22nd and leaves a fifth Thursday on the 29th, so a rule for the last Thursday
    // would fail here. November 2024 begins on a Friday, which gives the 28th.
    const Case cases[] = {{2006, 23}, {2007, 22}, {2019, 28}, {2024, 28}, {2025, 27}, {2026, 26}, {2030, 28}};
    for (const Case& c : cases) {
        // The whole month is walked so that the other 29 days are checked to be refused, not just
        // the right one accepted.
        for (int32_t day = 1; day <= 30; ++day)
            EXPECT_EQ(NoNo::IsThanksgiving(MakeCalendarDate(c.year, 11, day)), day == c.day) << c.year << "-11-" << day;
    }
    // 23 October 2025 is a fourth Thursday too, so this holds only if the month is checked as well
    // as the weekday.
    EXPECT_FALSE(NoNo::IsThanksgiving(MakeCalendarDate(2025, 10, 23)));
}

TEST(StatueRulesTest, GreetingsByDate)
{
    struct Case
    {
        int32_t year, month, day;
        const char* language;
        // No value means that the date has no greeting in that language; the text of such a row is
        // not compared.
        std::optional<TStatueMood> mood;
        const char* text;
    };
    // The language code decides which dates are greeted, not the language of the words: 4 July and
    // Thanksgiving count for "en" alone, while Christmas is greeted in German for "en" too. Easter
    // Sunday, 20 April 2025, gets the ordinary Sunday text, and the Easter greeting waits for
    // Monday. In 2024 that Monday falls into the next month, since Easter is 31 March. Umlauts are
    // single bytes, and a literal is split where the next letter would be read as part of the hex
    // escape.
    const Case cases[] = {
        {2025, 12, 24, "en", TStatueMood::Happy, "Frohe Weihnachten, <PLAYERNAME>!"},
        {2025, 12, 25, "de", TStatueMood::Happy, "Frohe Weihnachten, <PLAYERNAME>!"},
        {2025, 12, 26, "en", TStatueMood::Happy, "Frohe Weihnachten, <PLAYERNAME>!"},
        {2025, 12, 27, "en", std::nullopt, ""},
        {2025, 4, 20, "en", TStatueMood::Sleeping, "Endlich Sonntag. Heute kann ich ausschlafen..."},
        {2025, 4, 21, "en", TStatueMood::Happy, "Frohe Ostern, <PLAYERNAME>!"},
        {2026, 4, 6, "de", TStatueMood::Happy, "Frohe Ostern, <PLAYERNAME>!"},
        {2024, 4, 1, "de", TStatueMood::Happy, "Frohe Ostern, <PLAYERNAME>!"},
        {2019, 4, 22, "en", TStatueMood::Happy, "Frohe Ostern, <PLAYERNAME>!"},
        {2025, 12, 31, "en", TStatueMood::Happy, "Ich w\xFCnsche Dir einen guten Rutsch in neue Jahr!"},
        {2026, 1, 1, "de", TStatueMood::Happy, "Frohes neues Jahr,  <PLAYERNAME>!"},
        {2025, 7, 4, "en", TStatueMood::Happy, "Let's launch some fireworks to celebrate Independence Day!"},
        {2025, 7, 4, "de", std::nullopt, ""},
        {2006, 11, 23, "en", TStatueMood::Hungry, "Hmm... I love thanksgiving!"},
        {2025, 11, 27, "en", TStatueMood::Hungry, "Hmm... I love thanksgiving!"},
        {2025, 11, 27, "de", std::nullopt, ""},
        {2007, 11, 23, "en", std::nullopt, ""},
        {2025, 10, 31, "de", TStatueMood::Happy,
         "S\xFC\xDF"
         "es, oder es gibt saures!"},
        {2025, 6, 1, "de", TStatueMood::Sleeping, "Endlich Sonntag. Heute kann ich ausschlafen..."},
        {2025, 6, 2, "de", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.language);
        const std::optional<NoNo::TStatueExpression> greeting =
            NoNo::GreetingForDate(MakeCalendarDate(c.year, c.month, c.day), c.language);
        // A mismatch ends the test here, so below this line the expected mood can be dereferenced
        // whenever there is a greeting.
        ASSERT_EQ(greeting.has_value(), c.mood.has_value());
        if (greeting) {
            EXPECT_EQ(greeting->mood, *c.mood);
            EXPECT_EQ(greeting->text, c.text);
        }
    }
}

// One run of the game: the first moods of visits with the stored showing counts, a calendar and a
// random table.
class StatueChoiceTest : public ::testing::Test
{
protected:
    // Builds the inputs around the fixture's own fields, so that successive calls act like
    // successive visits in one run: the counters carry over from call to call unless a test sets
    // them back.
    NoNo::TStatueExpression Choose(int32_t timesShown, bool introduce = false)
    {
        NoNo::TStatueChoiceInputs inputs;
        inputs.introduce = introduce;
        inputs.timesShown = timesShown;
        // Passed by pointer because the choice writes back: it counts the date checks and moves
        // the saying index on.
        inputs.dateChecks = &dateChecks;
        inputs.sayingIndex = &sayingIndex;
        inputs.sayings = &sayings;
        // Reads the field at the time of the call, so a test can change the date or the random
        // number between two choices.
        inputs.today = [this] { return today; };
        inputs.nextRandom = [this] { return random; };
        inputs.languageCode = "en";
        return Choose(inputs);
    }
    static NoNo::TStatueExpression Choose(const NoNo::TStatueChoiceInputs& inputs)
    {
        return NoNo::ChooseStatueExpression(inputs);
    }

    int32_t dateChecks = 0;
    int32_t sayingIndex = 0;
    std::vector<std::string> sayings = {"zero", "one", "two", "three"};
    NoNo::TCalendarDate today = MakeCalendarDate(2025, 12, 25);
    int32_t random = 18;
};

// The date is looked at when the showing count is a multiple of three and fewer than three checks
// have been made. Counts 0, 3 and 6 use up the three checks, so count 9 falls through to a saying
// although it is still Christmas. The sayings between them run on in order, which shows that a
// greeting does not use one up.
TEST_F(StatueChoiceTest, HolidaysAreGreetedOnEveryThirdShowingAndThreeTimesARun)
{
    EXPECT_EQ(Choose(0).text, "Frohe Weihnachten, <PLAYERNAME>!");
    EXPECT_EQ(Choose(1).text, "zero"); // random 18: remainder 2, the player's next saying
    EXPECT_EQ(Choose(2).text, "one");
    EXPECT_EQ(Choose(3).text, "Frohe Weihnachten, <PLAYERNAME>!");
    EXPECT_EQ(Choose(6).text, "Frohe Weihnachten, <PLAYERNAME>!");
    EXPECT_EQ(dateChecks, 3);
    EXPECT_EQ(Choose(9).text, "two");
    EXPECT_EQ(dateChecks, 3);
    // A check on a plain day still counts.
    dateChecks = 0;
    today = MakeCalendarDate(2025, 12, 23);
    // The fourth saying follows because "zero", "one" and "two" were used above; resetting the
    // date checks leaves the saying index alone.
    EXPECT_EQ(Choose(0).text, "three");
    EXPECT_EQ(dateChecks, 1);
}

TEST_F(StatueChoiceTest, TheIntroductionWinsOverTheDate)
{
    // A Sunday at showing count 0 would otherwise get the Sunday greeting, so the two rules really
    // compete here.
    today = MakeCalendarDate(2025, 6, 1); // a Sunday
    const NoNo::TStatueExpression intro = Choose(0, true);
    EXPECT_EQ(intro.mood, TStatueMood::Happy);
    // Ten bytes are compared: the umlaut is one byte in the game's code page, followed by seven
    // letters, the colon and the space.
    EXPECT_EQ(intro.text.substr(0, 10), "\xDC"
                                        "brigens: ");
    // The introduction comes before the date check and so leaves the run's three checks unspent.
    EXPECT_EQ(dateChecks, 0);
}

TEST_F(StatueChoiceTest, RandomRemaindersChooseTirednessTheDareOrTheNextSaying)
{
    struct Case
    {
        int32_t random;
        TStatueMood mood;
        const char* text;
        bool frown;
    };
    // 0 and 32 leave remainder 0 and bring tiredness, and 17 leaves 1 and brings the dare. -15
    // lies 32 below 17, but the remainder of a negative number is not positive in C++, so it
    // matches neither and ends at a saying.
    const Case cases[] = {
        {0, TStatueMood::Sleeping,
         "Ich werde auf einmal so m\xFC"
         "de!",
         false},
        {32, TStatueMood::Sleeping,
         "Ich werde auf einmal so m\xFC"
         "de!",
         false},
        {17, TStatueMood::Staring, "Wetten Du traust Dich nicht, mir auf die Nase zu klicken?", false},
        {-15, TStatueMood::Happy, "one", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.random);
        random = c.random;
        // Beyond the end of the four sayings on purpose: 5 wraps to entry 1, "one". The stored
        // index itself is not wrapped, as it goes on to 6.
        sayingIndex = 5;
        // Showing count 1 is not a multiple of three, which keeps the fixture's Christmas date out
        // of the choice.
        const NoNo::TStatueExpression chosen = Choose(1);
        EXPECT_EQ(chosen.mood, c.mood);
        EXPECT_EQ(chosen.text, c.text);
        EXPECT_EQ(chosen.frown, c.frown);
        // Only a saying moves the player on to the next one.
        EXPECT_EQ(sayingIndex, c.mood == TStatueMood::Happy ? 6 : 5);
    }
}

TEST_F(StatueChoiceTest, SayingsComeInTurnAndAnEmptyFileLeavesTheStatueStaringSilently)
{
    // A negative stored index must still land inside the list: -3 wraps to entry 1, -2 to 2 and -1
    // to 3, then 0 starts over. Six sayings later the index is 3.
    sayingIndex = -3;
    std::vector<std::string> said;
    for (int i = 0; i < 6; ++i)
        said.push_back(Choose(1).text);
    EXPECT_EQ(said, (std::vector<std::string>{"one", "two", "three", "zero", "one", "two"}));
    EXPECT_EQ(sayingIndex, 3);

    // With no sayings there is nothing to wrap by, so the empty list has to be handled before the
    // index is used; the index then stays where it was.
    sayings.clear();
    const NoNo::TStatueExpression silent = Choose(1);
    EXPECT_EQ(silent.mood, TStatueMood::Staring);
    EXPECT_EQ(silent.text, "");
    EXPECT_EQ(sayingIndex, 3);
}

// The argument is the number of clicks made before this one. Nineteen texts run in order and the
// twentieth click starts again at text 0. The frown follows the click count and not the text: text
// 0 comes with a frown on the first click but without one on the twentieth.
TEST(StatueRulesTest, TwentyNoseClicks)
{
    std::vector<int32_t> texts;
    std::string frowns;
    std::string laughs;
    for (int32_t before = 0; before < 20; ++before) {
        const NoNo::TNoseReaction reaction = NoNo::NoseReactionAfter(before);
        texts.push_back(reaction.textIndex);
        frowns += reaction.frown ? 'F' : 'g';
        laughs += reaction.laugh ? 'L' : '-';
    }
    EXPECT_EQ(texts, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0}));
    EXPECT_EQ(frowns, "FgggggggFFFFFFFFFggg");
    EXPECT_EQ(laughs, "--L-----------------");
    // Fatal on a wrong size, because the lines below index up to entry 18.
    ASSERT_EQ(NoNo::NoseTexts().size(), 19u);
    EXPECT_EQ(NoNo::NoseTexts()[3], NoNo::NoseTexts()[7]);
    EXPECT_NE(NoNo::NoseTexts()[18].find("Oper"), std::string::npos);
}

TEST(StatueRulesTest, ThePupilsReachAsFarAsTheirSocketsAllow)
{
    struct Case
    {
        NoNo::TPupil pupil;
        int32_t x, y;
        float scale;
        int32_t width, height;
        int32_t tx, ty;
    };
    using NoNo::TPupil;
    // The reach differs by eye and direction: from its centre at 788 the left pupil moves 23 right
    // but 12 left, and from 961 the right one moves 20 right and 11 left. A pointer at x 873
    // leaves both centred. The last row reaches both limits at once and scales the result: 981
    // times 0.625 is 613.1, and 239 times 0.625 is 149.4.
    const Case cases[] = {
        {TPupil::Left, 5000, 246, 1.0f, 1024, 768, 811, 246},  // far right: +23
        {TPupil::Left, -5000, 246, 1.0f, 1024, 768, 776, 246}, // far left: -12
        {TPupil::Right, 5000, 246, 1.0f, 1024, 768, 981, 246},
        {TPupil::Right, -5000, 246, 1.0f, 1024, 768, 950, 246},
        {TPupil::Left, 873, 5000, 1.0f, 1024, 768, 788, 254}, // straight down
        {TPupil::Right, 873, -5000, 1.0f, 1024, 768, 961, 239},
        {TPupil::Left, 873, 246, 1.0f, 1024, 768, 788, 246}, // at the centre
        {TPupil::Right, 5000, -5000, 0.625f, 640, 480, 613, 149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scale " << c.scale);
        const GFX::TMyPoint target = NoNo::PupilTarget(c.pupil, c.x, c.y, c.scale, c.width, c.height);
        EXPECT_EQ(target.x, c.tx);
        EXPECT_EQ(target.y, c.ty);
    }
    // The awake point takes no pointer position; the pupil and the scale alone place it.
    const GFX::TMyPoint awake = NoNo::PupilAwakePoint(TPupil::Right, 0.78125f);
    EXPECT_EQ(awake.x, 750);
    EXPECT_EQ(awake.y, 192);
}

TEST(StatueRulesTest, TheBubbleStaysLongerForLongerTexts)
{
    EXPECT_EQ(NoNo::BubbleMilliseconds("0123456789"), 1600);
    // White space alone counts as nothing to say, while a single visible character is enough for a
    // bubble.
    EXPECT_FALSE(NoNo::ShowsBubble(" \t\r\n "));
    EXPECT_TRUE(NoNo::ShowsBubble(" a "));
}

TEST(StatueRulesTest, ASayingsFileHasOneSayingALine)
{
    // A carriage return before the line break is dropped, an empty line in the middle is kept as
    // an empty saying, and the last line counts without a line break.
    EXPECT_EQ(NoNo::SplitSayings("one\r\n\ntwo\nthree"), (std::vector<std::string>{"one", "", "two", "three"}));
    EXPECT_EQ(NoNo::SplitSayings("one\n"), (std::vector<std::string>{"one"}));
    // The stray carriage return leaves an empty last line, which adds no saying, just as the final
    // line break above adds none.
    EXPECT_EQ(NoNo::SplitSayings("one\n\r"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(NoNo::SplitSayings("").empty());
}

// A missing language falls back to English, and without any file the statue just has nothing to say.
TEST(StatueRulesTest, AMissingSayingsFileFallsBackToEnglishThenToNone)
{
    testsupport::TempFolder folder("statue-sayings");
    EXPECT_TRUE(NoNo::LoadStatueSayings(folder.Path(), "de").empty());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load reads it.
    std::ofstream(folder.Path() + "statue-sayings-en.txt") << "Stones are patient.\nMoss is not.\n";
    EXPECT_EQ(NoNo::LoadStatueSayings(folder.Path(), "de"),
              (std::vector<std::string>{"Stones are patient.", "Moss is not."}));
    // Once the German file exists it is used alone; the English sayings are not added to it.
    std::ofstream(folder.Path() + "statue-sayings-de.txt") << "Steine sind geduldig.\n";
    EXPECT_EQ(NoNo::LoadStatueSayings(folder.Path(), "de"), (std::vector<std::string>{"Steine sind geduldig."}));
}

// The shipped files: at least forty sayings each, none empty, in the game's single-byte code page.
TEST(StatueRulesTest, TheShippedSayingsFilesHoldFortySayingsEach)
{
    for (const char* language : {"en", "de"}) {
        const std::vector<std::string> sayings = NoNo::LoadStatueSayings(MARROWDALE_SOURCE_DIR "/data/", language);
        EXPECT_GE(sayings.size(), 40u) << language;
        for (const std::string& saying : sayings) {
            EXPECT_TRUE(NoNo::ShowsBubble(saying)) << language;
            // In UTF-8 the German umlauts and the sharp s start with byte C3, so finding it means
            // that a file was saved in the wrong encoding.
            EXPECT_EQ(saying.find('\xC3'), std::string::npos) << language << ": " << saying;
        }
    }
}

} // namespace
