/*
 * Keeps the tutorials' wording in one constant table and hands it out by label: as the raw source
 * text, as its translation, or as several translated pieces strung together. The three functions
 * are layered: Join calls Get for each label, and Get passes the result of Source to the
 * translator. An exception raised in Source for a bad label therefore reaches callers of all
 * three. The lookup is plain indexing by the label's number, with no search, and it depends on a
 * compile-time check that ties the table's order and length to the enum. Nothing is stored between
 * calls here.
 */
#include "game/play/tutorial/TutorialTexts.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/foundation/Translation.h"

namespace NoNo {
namespace {

// One row of the table. The label takes no part in the lookup at run time: it is there for the
// compile-time order check and to show a reader which text belongs to which label. A row therefore
// has to sit at the position given by its label's value, for example K at 0, S0 at 1 and S0R at 2.
struct TEntry
{
    // Its numeric value must equal the row's index. That value comes from the place in the enum,
    // not from the number in the name: G15 is 25 and G14 is 26, so the row for G15 stands before
    // the row for G14.
    TTutorialText label;
    // Serves both as text and as catalog key, so a change to any character, including spelling, a
    // line break or a tag, makes a different key, and the catalogs have to change with it. Letters
    // outside ASCII are written as single-byte hex escapes, such as \xFC. A hex escape takes in
    // every hex digit that follows, so a literal is split where the next letter is one of a to f:
    // "blo\xDF" and "es" are two pieces, while "L\xF6se" can stay whole because s is no hex digit.
    const char* source;
};

// The catalogs' keys: the texts as the tutorial's author wrote them, in the order of the labels.
constexpr TEntry kTexts[] = {
    {TTutorialText::K, "\nKlicke auf den 'Weiter'-Knopf, um fortzufahren."},
    {TTutorialText::S0, "Wilkommen zu Ferrowyn!\n\nIn den Ruinen des Dschungels warten alte Maya-R\xE4tsel "
                        "auf Dich. L\xF6se sie, und Du findest die Edelsteine, die darin versteckt sind. Aber "
                        "Vorsicht: Einige Felder sind verflucht!\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren."},
    {TTutorialText::S0R, "Es gibt einige Dinge, die man wissen muss, um die R\xE4tsel zu l\xF6sen, und die "
                         "man durch blo\xDF"
                         "es Ausprobieren nicht herausfindet. Lass sie uns noch einmal "
                         "gemeinsam durchgehen.\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren."},
    {TTutorialText::S1, "There are gems hidden behind some of the beige tiles. All the other tiles are cursed.\n\nThe "
                        "numbers beside the rows and above the columns tell you how many gems are hidden in "
                        "each row and column.\n\nClick the 'OK' button to continue."},
    {TTutorialText::G1, "Die Zahlen links und oberhalb des Spielfelds sind Hinweise \xFC"
                        "ber die versteckten "
                        "Edelsteine."},
    {TTutorialText::G2, "Der Hinweis f\xFCr die erste Zeile bedeutet zum Beispiel folgendes:\n\n- In dieser "
                        "Zeile sind <strong>zwei Edelsteine</strong> versteckt, alle anderen Felder sind Fallen.\n\n"},
    {TTutorialText::G3, "- Die zwei Edelsteine liegen <strong>direkt nebeneinander</strong>, ohne eine Falle "
                        "dazwischen.\n\n"},
    {TTutorialText::G4, "- Die Edelsteine k\xF6nnen <strong>\xFC"
                        "berall</strong> in der Zeile liegen. Wo "
                        "sie auch sind, der Hinweis bleibt derselbe.\n"},
    {TTutorialText::E4, "For example, the <strong>2 means</strong> that there are two gems right next to each "
                        "other somewhere in this row. The other tiles of the row are cursed.\n"},
    {TTutorialText::G5, "L\xF6sen wir zusammen eine erste Schatzkarte.\n\nLinks neben der untersten Zeile "
                        "steht eine 5. Also liegen dort f\xFCnf Edelsteine direkt nebeneinander.\n\n<action>Decke "
                        "sie auf, indem Du sie anklickst."},
    {TTutorialText::E5, "Let's solve this puzzle together.\n\nThe 5 beside the bottom row means that five "
                        "gems are hidden in this row. Click the squares to reveal them.\n\n"},
    {TTutorialText::G6,
     "Die Schatzkarte enth\xE4lt auch einen Hinweis \xFC"
     "ber jeder Spalte.\n\n\xDC"
     "ber "
     "dieser Spalte steht eine 4: Hier liegen vier Edelsteine direkt untereinander.\n\n<action>Einen "
     "hast Du schon gefunden. Klicke auf die anderen drei."},
    {TTutorialText::E6, "Well Done!\n\nThe hint above this column means that four gems lie right next to each "
                        "other in it.\n\n<action>You have already found one gem. Uncover the other three.</action>"},
    {TTutorialText::G7, "In dieser Reihe ist der letzte Edelstein versteckt, aber wo genau, l\xE4sst sich "
                        "noch nicht sagen: Er kann auf einem der beiden Felder liegen, die Dir das Spielfeld "
                        "gerade zeigt.\n\nDamit Du nicht durch Raten in eine Falle trittst, machen wir erst "
                        "einmal woanders weiter.\n"},
    {TTutorialText::G8, "In dieser Spalte lautet der Hinweis '1', also gibt es hier nur einen Edelstein - "
                        "und den hast Du schon gefunden. Alle anderen Felder m\xFCssen verflucht sein.\n\nVerfluchte "
                        "Felder solltest Du immer zerschlagen.\n\n<action>Klicke auf den Hammer-Knopf und "
                        "dann auf die verfluchten Felder."},
    {TTutorialText::E8, "Great Job!\n\nThere is just one gem in this column, and you have already found it. "
                        "So the other tiles must be cursed.\n\n<action>Klick the hammer button to pick up "
                        "the hammer.</action>"},
    {TTutorialText::E9, "You should always smash cursed tiles as soon as you find them.\n\n<action>Smash the "
                        "cursed tiles with the hammer.</action>"},
    {TTutorialText::G9, "Nun kannst Du auch den letzten Edelstein gefahrlos ausgraben.\n\n<action>Klicke zuerst "
                        "auf den Hand-Knopf, um den Hammer wegzulegen, und decke dann den Edelstein auf."},
    {TTutorialText::H10,
     "Nun kannst Du auch den verbleibenden Edelstelstein in dieser Reihe aufdecken.\n\n<action>Klicke "
     "zuerst auf den Hand-Knopf, um den Hammer wegzulegen, und decke dann den Edelstein "
     "auf."},
    {TTutorialText::G10, "Viele Hinweise bestehen aus mehr als einer Zahl.\n\nDer Hinweis dieser Zeile lautet "
                         "3 1: Die 3 steht f\xFCr einen Block aus drei Edelsteinen, die 1 f\xFCr einen einzelnen "
                         "Edelstein.\n\n"},
    {TTutorialText::E12, "Some hints include more than one number.\n\nThis hint means that there are three "
                         "gems right next to each other, followed by one single gem.\n"},
    {TTutorialText::G11, "- Die drei Edelsteine liegen <strong>direkt nebeneinander</strong>.\n\n"},
    {TTutorialText::G12, "- Ganz gleich wo die Edelsteine liegen - zwischen dem Dreier-Block und dem einzelnen "
                         "Edelstein liegt immer <strong>mindestens eine</strong> Falle.\n"},
    {TTutorialText::E14, "No matter where the gems are, there is always at least one cursed tile between the "
                         "three adjacent gems and the single gem.\n"},
    {TTutorialText::G13, "Die Reihenfolge der Zahlen im Hinweis ist auch sehr wichtig:\n\n- Der Hinweis 3 1 "
                         "bedeutet, dass zuerst der Dreier-Block kommt und der einzelne Edelstein weiter rechts "
                         "liegt.\n\n"},
    {TTutorialText::G15, "Die Reihenfolge der Zahlen im Hinweis ist auch sehr wichtig:\n\nDer Hinweis 3 1 bedeutet, "
                         "dass zuerst der Dreier-Block kommt und der einzelne Edelstein weiter rechts liegt.\n\n"},
    {TTutorialText::G14, "- Lautet der Hinweis dagegen 1 3, dann kommt zuerst der einzelne Edelstein und danach "
                         "der Dreier-Block, so wie in der vorletzten Zeile.\n"},
    {TTutorialText::E16, "If However the hint is 1 3, then the single gem is first, and the three gems are "
                         "further to the right.\n\n"},
    {TTutorialText::G17, "Genug erkl\xE4rt, l\xF6sen wir lieber noch ein R\xE4tsel.\n\nIn dieser Zeile lautet "
                         "der Hinweis 2 2: Hier liegen zwei Bl\xF6"
                         "cke aus je zwei Edelsteinen.\n\n<action>Finde "
                         "die vier Edelsteine und zerschlage die Fallen."},
    {TTutorialText::G18,
     "Wie du oben siehst, l\xE4sst sich die zweite Zeile noch nicht vollst\xE4ndig l\xF6sen: "
     "Der einzelne Edelstein und der Zweier-Block k\xF6nnen noch an mehreren Stellen liegen.\n\nMachen "
     "wir lieber woanders weiter.\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren."},
    {TTutorialText::G19, "In dieser Spalte kannst Du gut weitermachen: Der Edelstein am Rand des Spielfelds "
                         "ist schon aufgedeckt, und er geh\xF6rt zu einem Zweier-Block.\n\n<action>Finde alle "
                         "Edelsteine und zerschlage alle Fallen."},
    {TTutorialText::G20, "Hier sind nur noch vier ungel\xF6ste Felder \xFC"
                         "brig, und hinter drei von ihnen "
                         "liegen Edelsteine.\n\n<action>Lies den Hinweis genau, finde die Edelsteine und zerschlage "
                         "die Falle."},
    {TTutorialText::G21, "Der Hinweis f\xFCr diese Spalte besteht sogar aus drei Zahlen.\n\n<action>Finde alle "
                         "Edelsteine und zerschlage die Fallen."},
    {TTutorialText::G22, "Ich glaube, jetzt hast Du den Dreh raus.\n\n<action>Finde alle Edelsteine und zerschlage "
                         "die Fallen."},
    {TTutorialText::G23, "Sehr gut. Jetzt kannst Du auch diese Zeile l\xF6sen, denn eine Falle ist hier schon "
                         "entsch\xE4rft und ein Edelstein aufgedeckt.\n\n<action>"},
    {TTutorialText::G24, "Hier ist der letzte Edelstein versteckt. Finde den Edelstein und zerschlage die Falle.\n\n"},
    {TTutorialText::G25, "Gut gemacht!\n\nJetzt bist Du bereit, allein auf Schatzsuche zu gehen. Zum Schluss "
                         "noch drei Tipps:\n\n- Jedes R\xE4tsel l\xE4sst sich l\xF6sen, ohne zu raten.\n- Wenn "
                         "Du eine Reihe nicht zu Ende l\xF6sen kannst, mach woanders weiter. Reihen darf man "
                         "auch nur teilweise l\xF6sen.\n- Wenn Du nicht weiterkommst, klicke auf den Tipp-Knopf. "
                         "Dann kommt der Professor und hilft Dir."},
    {TTutorialText::GEM, "Hinter diesem Feld ist keine Falle, sondern ein Edelstein!\n\n"},
    {TTutorialText::TRAP, "Hinter diesem Feld ist kein Edelstein, sondern eine Falle!\n\n"},
    {TTutorialText::TRAPH, "Hinter diesem Feld ist kein Edelstein, sondern eine Falle! Wenn Du sie zerschlagen "
                           "willst, musst Du zuerst den Hammer aufnehmen.\n\n"},
    {TTutorialText::DONE, "Du hast schon alle Edelsteine in dieser Spalte gefunden, daher muss hier eine Falle "
                          "sein!\n\n"},
    {TTutorialText::HAMMER, "Du musst erst den Hammer anklicken, um die Falle auf diesem Feld zu zerschlagen!"},
    {TTutorialText::HAND, "Du musst erst den Hand-Knopf anklicken, um den Hammer wieder wegzulegen, bevor Du "
                          "einen Edelstein freilegst."},
    {TTutorialText::X22, "Denk dran: Der Hinweis lautet 2 2, also liegen in dieser Zeile zwei Bl\xF6"
                         "cke "
                         "aus je zwei Edelsteinen direkt nebeneinander, und zwischen ihnen liegt mindestens "
                         "eine Falle."},
    {TTutorialText::XC2, "Der Hinweis f\xFCr diese Spalte lautet 2, also liegen hier zwei Edelsteine direkt "
                         "untereinander versteckt."},
    {TTutorialText::XC2R, "Denk dran: \xDC"
                          "ber der Spalte steht eine 2, die beiden Edelsteine liegen also "
                          "direkt untereinander."},
    {TTutorialText::XC4, "\xDC"
                         "ber der Spalte steht eine 4, also sind hier vier Edelsteine versteckt. Sie "
                         "liegen alle direkt untereinander."},
    {TTutorialText::XR2, "Neben der Zeile steht eine 2, also liegen die beiden Edelsteine dieser Zeile direkt "
                         "nebeneinander."},
    {TTutorialText::X12, "Der Hinweis lautet 1 2, also liegt hier ein einzelner Edelstein und weiter rechts "
                         "ein Block aus zwei Edelsteinen. Wie immer liegt dazwischen mindestens eine Falle."},
    {TTutorialText::X12S, "Der Hinweis lautet 1 2, also liegt hier ein einzelner Edelstein und weiter rechts "
                          "ein Block aus zwei Edelsteinen. Wie immer liegt dazwischen <strong>mindestens</strong> "
                          "eine Falle."},
    {TTutorialText::X111, "Der Hinweis lautet 1 1 1, also liegen in dieser Spalte drei einzelne Edelsteine, "
                          "und zwischen je zwei von ihnen liegt mindestens eine Falle."},
    {TTutorialText::X31, "Der Hinweis lautet 3 1, also liegt oben ein Block aus drei Edelsteinen und darunter "
                         "ein einzelner Edelstein. Sonst w\xFCrde der Hinweis 1 3 lauten."},
    {TTutorialText::XLEFT1, "Rechts ist bereits ein Edelstein aufgedeckt. Er geh\xF6rt zum Zweier-Block, also "
                            "muss auch auf diesem Feld ein Edelstein liegen."},
    {TTutorialText::XEASY, "Es ist leichter diese Reihe zu l\xF6sen, wenn Du zun\xE4"
                           "chst den Zweier-Block "
                           "von Edelsteinen aufdeckst."},
    {TTutorialText::XSINGLE, "Es ist noch ein einzelner Edelstein in dieser Reihe versteckt. Er kann nicht direkt "
                             "neben den beiden Edelsteinen rechts liegen, also muss er auf diesem Feld sein."},
    {TTutorialText::XONE, "Die 1 im Hinweis steht f\xFCr einen einzelnen Edelstein. Er ist bereits links aufgedeckt. "
                          "Deshalb muss auf diesem Feld eine Falle sein."},
    {TTutorialText::XLEFT2, "Rechts sind bereits zwei Edelsteine aufgedeckt, der Zweier-Block ist also vollst\xE4ndig. "
                            "Deshalb ist dieses Feld eine Falle, und weitere Edelsteine k\xF6nnen nur noch links "
                            "davon liegen."},
    {TTutorialText::SOLVEDGEM, "Dieses Feld ist schon gel\xF6st, es enthielt einen Edelstein."},
    {TTutorialText::SOLVEDTRAP, "Dieses Feld ist schon gel\xF6st, dahinter war eine Falle."},
};

// Checks the table while compiling: row i must carry the label with value i, and there must be as
// many rows as labels. Both conditions are needed, since the first says nothing about rows left
// out at the end and the second says nothing about rows that were swapped. It is constexpr so that
// the assertion below can evaluate it, and it costs nothing at run time.
constexpr bool InLabelOrder()
{
    // The first row out of place ends the check. If the rows for G15 and G14 changed places, index
    // 25 would hold the label with value 26 and the result would be false. A row missing from the
    // middle is caught here too, because every later row then sits one index too low.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (std::size_t(kTexts[i].label) != i)
            return false;
    // Catches what the loop cannot see. With the last row gone, the remaining 58 would still be in
    // order, but kCount is 59. kCount is derived from SOLVEDTRAP, so a label appended after that
    // one must also become the label kCount is computed from. Otherwise a missing row for it would
    // pass this check and show up only when Source throws.
    return std::size(kTexts) == TTutorialTexts::kCount;
}
// Source returns whatever text stands at the label's index without comparing labels, so a
// misplaced row would show the player the wrong text with no error. This turns such a slip into a
// failed build. When adding a label, put its row at the same place in the table as in the enum.
static_assert(InLabelOrder(), "one text for every label, in the order of the labels");

} // namespace

// Finds the text by using the label's value as an index, so the cost is the same for every label.
// The pointer refers to a string literal: it stays valid for the whole run, and the caller must
// not free it. Throws std::out_of_range for a value that has no row, and never returns null.
const char* TTutorialTexts::Source(TTutorialText label)
{
    // The enum is based on int32_t, so a value cast from an integer could be negative. Converted
    // to the unsigned std::size_t it becomes a very large number, which lets the single
    // upper-bound test below reject both ends of the range.
    const auto index = std::size_t(label);
    // Valid indices run from 0 to 58. A value of 59 is refused with the message "no tutorial text
    // 59", while a negative one is reported as the large number it was converted to.
    if (index >= std::size(kTexts))
        throw std::out_of_range("no tutorial text " + std::to_string(index));
    // The row's own label is not looked at again here, since the assertion above already
    // guarantees that it equals the one asked for.
    return kTexts[index].source;
}

// Translates afresh on each call and returns a string of its own, which the caller may keep or
// alter without touching the table. Nothing is cached here, so a caller that needs the same text
// often pays for the lookup each time.
std::string TTutorialTexts::Get(TTutorialText label)
{
    // The source text goes in unaltered, with its line breaks and its <strong> and <action> tags,
    // because the complete literal is the key.
    return GFX::TranslateText(Source(label));
}

// Builds a longer text out of separately translated pieces. Each piece is a catalog key of its
// own, so translation has to come before joining: the joined source text would be a key that the
// table does not contain. The order of the labels is the order of the text, a label given twice
// appears twice, and an empty list gives an empty string. One bad label makes the whole call
// throw, and no partial text is returned.
std::string TTutorialTexts::Join(const std::vector<TTutorialText>& labels)
{
    std::string text;
    // No separator is added, so the spacing between pieces has to come from the texts themselves.
    // In the source texts G4 ends with one line break and K starts with one, so G4 followed by K
    // leaves one empty line between them. GEM, TRAP, TRAPH and DONE end with two, so an
    // explanation placed after them starts a new paragraph. Translations have to keep these line
    // breaks, or the paragraphs run together.
    for (const TTutorialText label : labels)
        text += Get(label);
    return text;
}

} // namespace NoNo
