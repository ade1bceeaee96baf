/*
 * Turns a label into the wording the tutorial shows: one switch passes a literal through
 * GFX::TranslateText and returns the result. It keeps no state, so each call translates afresh.
 * The step machine joins several results with nothing between them, which makes the line breaks at
 * the start and end of the literals part of the page layout. Many texts name numbers, rows or gems
 * already found, so they are true only for the board and step they are shown with. Umlauts are
 * written as single Latin-1 bytes.
 */
#include "game/play/TutorialTexts.h"

#include "engine/foundation/Translation.h"

namespace NoNo {

std::string TTutorialTexts::Get(TTutorialText label)
{
    switch (label) {
    // Added behind the text of pages that wait for the button. Its leading break, after a text
    // that ends in one break, makes a blank line. S0, S0R, S1 and G18 have their own closing
    // sentence and are shown without it.
    case TTutorialText::K:
        return GFX::TranslateText("\nKlicke auf den 'Weiter'-Knopf, um fortzufahren.");
    case TTutorialText::S0:
        return GFX::TranslateText(
            "Wilkommen zu Ferrowyn!\n\nIn den Ruinen des Dschungels warten alte Maya-R\xE4tsel "
            "auf Dich. L\xF6se sie, und Du findest die Edelsteine, die darin versteckt sind. Aber "
            "Vorsicht: Einige Felder sind verflucht!\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren.");
    // The literal is cut after \xDF on purpose. A hex escape takes in every hex digit that
    // follows, so the e of the next letters would become part of the number. The other cuts before
    // b and c have the same reason.
    case TTutorialText::S0R:
        return GFX::TranslateText("Es gibt einige Dinge, die man wissen muss, um die R\xE4tsel zu l\xF6sen, und die "
                                  "man durch blo\xDF"
                                  "es Ausprobieren nicht herausfindet. Lass sie uns noch einmal "
                                  "gemeinsam durchgehen.\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren.");
    case TTutorialText::S1:
        return GFX::TranslateText(
            "There are gems hidden behind some of the beige tiles. All the other tiles are cursed.\n\nThe "
            "numbers beside the rows and above the columns tell you how many gems are hidden in "
            "each row and column.\n\nClick the 'OK' button to continue.");
    case TTutorialText::G1:
        return GFX::TranslateText("Die Zahlen links und oberhalb des Spielfelds sind Hinweise \xFC"
                                  "ber die versteckten "
                                  "Edelsteine.");
    // Opens a list that grows over full steps 2 to 4. The blank line at its end separates it from
    // the next point.
    case TTutorialText::G2:
        return GFX::TranslateText(
            "Der Hinweis f\xFCr die erste Zeile bedeutet zum Beispiel folgendes:\n\n- In dieser "
            "Zeile sind <strong>zwei Edelsteine</strong> versteckt, alle anderen Felder sind Fallen.\n\n");
    // Makes sense only behind G2, which introduces the list this point belongs to.
    case TTutorialText::G3:
        return GFX::TranslateText("- Die zwei Edelsteine liegen <strong>direkt nebeneinander</strong>, ohne eine Falle "
                                  "dazwischen.\n\n");
    // Closes the list. The demonstration on the same page proves the point by moving the pair
    // through 11000, 01100, 00110 and 00011 while the hint stays 2.
    case TTutorialText::G4:
        return GFX::TranslateText("- Die Edelsteine k\xF6nnen <strong>\xFC"
                                  "berall</strong> in der Zeile liegen. Wo "
                                  "sie auch sind, der Hinweis bleibt derselbe.\n");
    // Says in one text what G2 and G3 say in two; the two-part tutorial shows it on row 1.
    case TTutorialText::E4:
        return GFX::TranslateText(
            "For example, the <strong>2 means</strong> that there are two gems right next to each "
            "other somewhere in this row. The other tiles of the row are cursed.\n");
    // The 5 and the bottom row describe row 4 of the board loaded on the same page, so text and
    // board file have to change together.
    case TTutorialText::G5:
        return GFX::TranslateText(
            "L\xF6sen wir zusammen eine erste Schatzkarte.\n\nLinks neben der untersten Zeile "
            "steht eine 5. Also liegen dort f\xFCnf Edelsteine direkt nebeneinander.\n\n<action>Decke "
            "sie auf, indem Du sie anklickst.");
    case TTutorialText::E5:
        return GFX::TranslateText("Let's solve this puzzle together.\n\nThe 5 beside the bottom row means that five "
                                  "gems are hidden in this row. Click the squares to reveal them.\n\n");
    // One of the four gems is already known because row 4 was uncovered on the page before, which
    // leaves three. The wording depends on that order.
    case TTutorialText::G6:
        return GFX::TranslateText(
            "Die Schatzkarte enth\xE4lt auch einen Hinweis \xFC"
            "ber jeder Spalte.\n\n\xDC"
            "ber "
            "dieser Spalte steht eine 4: Hier liegen vier Edelsteine direkt untereinander.\n\n<action>Einen "
            "hast Du schon gefunden. Klicke auf die anderen drei.");
    case TTutorialText::E6:
        return GFX::TranslateText(
            "Well Done!\n\nThe hint above this column means that four gems lie right next to each "
            "other in it.\n\n<action>You have already found one gem. Uncover the other three.</action>");
    // The two open places match the masks 3 and 6 demonstrated here, 00011 and 00110. They share
    // one gem, and the other lies on one side of it or the other.
    case TTutorialText::G7:
        return GFX::TranslateText("In dieser Reihe ist der letzte Edelstein versteckt, aber wo genau, l\xE4sst sich "
                                  "noch nicht sagen: Er kann auf einem der beiden Felder liegen, die Dir das Spielfeld "
                                  "gerade zeigt.\n\nDamit Du nicht durch Raten in eine Falle trittst, machen wir erst "
                                  "einmal woanders weiter.\n");
    // The single gem of this column was found with row 4. Taking the hammer and smashing are one
    // task here, while the two-part tutorial splits them into E8 and E9.
    case TTutorialText::G8:
        return GFX::TranslateText(
            "In dieser Spalte lautet der Hinweis '1', also gibt es hier nur einen Edelstein - "
            "und den hast Du schon gefunden. Alle anderen Felder m\xFCssen verflucht sein.\n\nVerfluchte "
            "Felder solltest Du immer zerschlagen.\n\n<action>Klicke auf den Hammer-Knopf und "
            "dann auf die verfluchten Felder.");
    case TTutorialText::E8:
        return GFX::TranslateText("Great Job!\n\nThere is just one gem in this column, and you have already found it. "
                                  "So the other tiles must be cursed.\n\n<action>Klick the hammer button to pick up "
                                  "the hammer.</action>");
    case TTutorialText::E9:
        return GFX::TranslateText("You should always smash cursed tiles as soon as you find them.\n\n<action>Smash the "
                                  "cursed tiles with the hammer.</action>");
    // The traps just smashed in column 4 rule out one of the two places named in G7. The hand
    // comes first because the hammer is still in use from the page before.
    case TTutorialText::G9:
        return GFX::TranslateText(
            "Nun kannst Du auch den letzten Edelstein gefahrlos ausgraben.\n\n<action>Klicke zuerst "
            "auf den Hand-Knopf, um den Hammer wegzulegen, und decke dann den Edelstein auf.");
    // Has the role of G9 on the last page of the first part.
    case TTutorialText::H10:
        return GFX::TranslateText(
            "Nun kannst Du auch den verbleibenden Edelstelstein in dieser Reihe aufdecken.\n\n<action>Klicke "
            "zuerst auf den Hand-Knopf, um den Hammer wegzulegen, und decke dann den Edelstein "
            "auf.");
    // First of three texts that build up over full steps 10 to 12. The two numbers it explains are
    // outlined in two colours on the same page.
    case TTutorialText::G10:
        return GFX::TranslateText(
            "Viele Hinweise bestehen aus mehr als einer Zahl.\n\nDer Hinweis dieser Zeile lautet "
            "3 1: Die 3 steht f\xFCr einen Block aus drei Edelsteinen, die 1 f\xFCr einen einzelnen "
            "Edelstein.\n\n");
    // Sent by Entered and not by Page, because it speaks of a hint that has to be on screen first.
    case TTutorialText::E12:
        return GFX::TranslateText("Some hints include more than one number.\n\nThis hint means that there are three "
                                  "gems right next to each other, followed by one single gem.\n");
    case TTutorialText::G11:
        return GFX::TranslateText("- Die drei Edelsteine liegen <strong>direkt nebeneinander</strong>.\n\n");
    // The demonstration on this page shows what at least one means: 111001 has two traps between
    // the blocks, 11101 has one.
    case TTutorialText::G12:
        return GFX::TranslateText(
            "- Ganz gleich wo die Edelsteine liegen - zwischen dem Dreier-Block und dem einzelnen "
            "Edelstein liegt immer <strong>mindestens eine</strong> Falle.\n");
    case TTutorialText::E14:
        return GFX::TranslateText("No matter where the gems are, there is always at least one cursed tile between the "
                                  "three adjacent gems and the single gem.\n");
    // Shown alone at full step 13 and again at step 14 with G14 behind it, which is why it is
    // written as the first point of a list.
    case TTutorialText::G13:
        return GFX::TranslateText(
            "Die Reihenfolge der Zahlen im Hinweis ist auch sehr wichtig:\n\n- Der Hinweis 3 1 "
            "bedeutet, dass zuerst der Dreier-Block kommt und der einzelne Edelstein weiter rechts "
            "liegt.\n\n");
    // The same rule as G13 without the dash, since E16 replaces it on the next page and no second
    // point follows.
    case TTutorialText::G15:
        return GFX::TranslateText(
            "Die Reihenfolge der Zahlen im Hinweis ist auch sehr wichtig:\n\nDer Hinweis 3 1 bedeutet, "
            "dass zuerst der Dreier-Block kommt und der einzelne Edelstein weiter rechts liegt.\n\n");
    // The second-last row is row 4, the one SecondRowPage outlines, so the wording fits only a
    // board with six rows.
    case TTutorialText::G14:
        return GFX::TranslateText(
            "- Lautet der Hinweis dagegen 1 3, dann kommt zuerst der einzelne Edelstein und danach "
            "der Dreier-Block, so wie in der vorletzten Zeile.\n");
    case TTutorialText::E16:
        return GFX::TranslateText("If However the hint is 1 3, then the single gem is first, and the three gems are "
                                  "further to the right.\n\n");
    // The four gems are the two blocks of two added up. Finding them is half the task; it ends
    // only when the traps are smashed too.
    case TTutorialText::G17:
        return GFX::TranslateText("Genug erkl\xE4rt, l\xF6sen wir lieber noch ein R\xE4tsel.\n\nIn dieser Zeile lautet "
                                  "der Hinweis 2 2: Hier liegen zwei Bl\xF6"
                                  "cke aus je zwei Edelsteinen.\n\n<action>Finde "
                                  "die vier Edelsteine und zerschlage die Fallen.");
    // Seen only after a mistake. The demonstration shows the places it speaks of: 10110, 10011 and
    // 01011 all fit the hint 1 2.
    case TTutorialText::G18:
        return GFX::TranslateText(
            "Wie du oben siehst, l\xE4sst sich die zweite Zeile noch nicht vollst\xE4ndig l\xF6sen: "
            "Der einzelne Edelstein und der Zweier-Block k\xF6nnen noch an mehreren Stellen liegen.\n\nMachen "
            "wir lieber woanders weiter.\n\nKlicke auf den 'Weiter'-Knopf, um fortzufahren.");
    // The gem at the edge is known only because row 0 was solved just before.
    case TTutorialText::G19:
        return GFX::TranslateText("In dieser Spalte kannst Du gut weitermachen: Der Edelstein am Rand des Spielfelds "
                                  "ist schon aufgedeckt, und er geh\xF6rt zu einem Zweier-Block.\n\n<action>Finde alle "
                                  "Edelsteine und zerschlage alle Fallen.");
    // Four open fields with three gems leave one trap. The count holds only after row 0 and column
    // 0 have been solved, so this page cannot move forward in the order.
    case TTutorialText::G20:
        return GFX::TranslateText(
            "Hier sind nur noch vier ungel\xF6ste Felder \xFC"
            "brig, und hinter drei von ihnen "
            "liegen Edelsteine.\n\n<action>Lies den Hinweis genau, finde die Edelsteine und zerschlage "
            "die Falle.");
    case TTutorialText::G21:
        return GFX::TranslateText(
            "Der Hinweis f\xFCr diese Spalte besteht sogar aus drei Zahlen.\n\n<action>Finde alle "
            "Edelsteine und zerschlage die Fallen.");
    case TTutorialText::G22:
        return GFX::TranslateText(
            "Ich glaube, jetzt hast Du den Dreh raus.\n\n<action>Finde alle Edelsteine und zerschlage "
            "die Fallen.");
    case TTutorialText::G23:
        return GFX::TranslateText("Sehr gut. Jetzt kannst Du auch diese Zeile l\xF6sen, denn eine Falle ist hier schon "
                                  "entsch\xE4rft und ein Edelstein aufgedeckt.\n\n<action>");
    // Seen only after a mistake; it speaks of the last gem, so it has to stay behind the other
    // solving pages.
    case TTutorialText::G24:
        return GFX::TranslateText(
            "Hier ist der letzte Edelstein versteckt. Finde den Edelstein und zerschlage die Falle.\n\n");
    case TTutorialText::G25:
        return GFX::TranslateText(
            "Gut gemacht!\n\nJetzt bist Du bereit, allein auf Schatzsuche zu gehen. Zum Schluss "
            "noch drei Tipps:\n\n- Jedes R\xE4tsel l\xE4sst sich l\xF6sen, ohne zu raten.\n- Wenn "
            "Du eine Reihe nicht zu Ende l\xF6sen kannst, mach woanders weiter. Reihen darf man "
            "auch nur teilweise l\xF6sen.\n- Wenn Du nicht weiterkommst, klicke auf den Tipp-Knopf. "
            "Dann kommt der Professor und hilft Dir.");
    // This text and the next three end in a blank line, which leaves room for a further
    // explanation behind them.
    case TTutorialText::GEM:
        return GFX::TranslateText("Hinter diesem Feld ist keine Falle, sondern ein Edelstein!\n\n");
    case TTutorialText::TRAP:
        return GFX::TranslateText("Hinter diesem Feld ist kein Edelstein, sondern eine Falle!\n\n");
    // Says the same as TRAP and adds that the hammer has to be picked up first.
    case TTutorialText::TRAPH:
        return GFX::TranslateText("Hinter diesem Feld ist kein Edelstein, sondern eine Falle! Wenn Du sie zerschlagen "
                                  "willst, musst Du zuerst den Hammer aufnehmen.\n\n");
    case TTutorialText::DONE:
        return GFX::TranslateText("Du hast schon alle Edelsteine in dieser Spalte gefunden, daher muss hier eine Falle "
                                  "sein!\n\n");
    case TTutorialText::HAMMER:
        return GFX::TranslateText("Du musst erst den Hammer anklicken, um die Falle auf diesem Feld zu zerschlagen!");
    // The reverse of HAMMER: the hammer is in use where the hand is needed.
    case TTutorialText::HAND:
        return GFX::TranslateText("Du musst erst den Hand-Knopf anklicken, um den Hammer wieder wegzulegen, bevor Du "
                                  "einen Edelstein freilegst.");
    // Two blocks of two with a trap between them take at least 2 + 1 + 2 = 5 fields.
    case TTutorialText::X22:
        return GFX::TranslateText("Denk dran: Der Hinweis lautet 2 2, also liegen in dieser Zeile zwei Bl\xF6"
                                  "cke "
                                  "aus je zwei Edelsteinen direkt nebeneinander, und zwischen ihnen liegt mindestens "
                                  "eine Falle.");
    case TTutorialText::XC2:
        return GFX::TranslateText("Der Hinweis f\xFCr diese Spalte lautet 2, also liegen hier zwei Edelsteine direkt "
                                  "untereinander versteckt.");
    // The same fact as XC2, worded as a reminder.
    case TTutorialText::XC2R:
        return GFX::TranslateText("Denk dran: \xDC"
                                  "ber der Spalte steht eine 2, die beiden Edelsteine liegen also "
                                  "direkt untereinander.");
    case TTutorialText::XC4:
        return GFX::TranslateText("\xDC"
                                  "ber der Spalte steht eine 4, also sind hier vier Edelsteine versteckt. Sie "
                                  "liegen alle direkt untereinander.");
    case TTutorialText::XR2:
        return GFX::TranslateText("Neben der Zeile steht eine 2, also liegen die beiden Edelsteine dieser Zeile direkt "
                                  "nebeneinander.");
    case TTutorialText::X12:
        return GFX::TranslateText("Der Hinweis lautet 1 2, also liegt hier ein einzelner Edelstein und weiter rechts "
                                  "ein Block aus zwei Edelsteinen. Wie immer liegt dazwischen mindestens eine Falle.");
    // Differs from X12 only in the emphasis on the word for at least.
    case TTutorialText::X12S:
        return GFX::TranslateText(
            "Der Hinweis lautet 1 2, also liegt hier ein einzelner Edelstein und weiter rechts "
            "ein Block aus zwei Edelsteinen. Wie immer liegt dazwischen <strong>mindestens</strong> "
            "eine Falle.");
    // Three single gems and the two gaps between them need at least five fields: 1 + 1 + 1 + 1 +
    // 1.
    case TTutorialText::X111:
        return GFX::TranslateText("Der Hinweis lautet 1 1 1, also liegen in dieser Spalte drei einzelne Edelsteine, "
                                  "und zwischen je zwei von ihnen liegt mindestens eine Falle.");
    // In a column the numbers are read from top to bottom, so 3 1 puts the block of three above
    // the single gem.
    case TTutorialText::X31:
        return GFX::TranslateText("Der Hinweis lautet 3 1, also liegt oben ein Block aus drei Edelsteinen und darunter "
                                  "ein einzelner Edelstein. Sonst w\xFCrde der Hinweis 1 3 lauten.");
    // Here one gem of the pair is uncovered, so the field must hold the other. XLEFT2 is for the
    // case where both are uncovered and the field must be a trap.
    case TTutorialText::XLEFT1:
        return GFX::TranslateText("Rechts ist bereits ein Edelstein aufgedeckt. Er geh\xF6rt zum Zweier-Block, also "
                                  "muss auch auf diesem Feld ein Edelstein liegen.");
    case TTutorialText::XEASY:
        return GFX::TranslateText("Es ist leichter diese Reihe zu l\xF6sen, wenn Du zun\xE4"
                                  "chst den Zweier-Block "
                                  "von Edelsteinen aufdeckst.");
    // A gem right beside the pair would make a block of three, which the hint rules out.
    case TTutorialText::XSINGLE:
        return GFX::TranslateText("Es ist noch ein einzelner Edelstein in dieser Reihe versteckt. Er kann nicht direkt "
                                  "neben den beiden Edelsteinen rechts liegen, also muss er auf diesem Feld sein.");
    case TTutorialText::XONE:
        return GFX::TranslateText(
            "Die 1 im Hinweis steht f\xFCr einen einzelnen Edelstein. Er ist bereits links aufgedeckt. "
            "Deshalb muss auf diesem Feld eine Falle sein.");
    case TTutorialText::XLEFT2:
        return GFX::TranslateText(
            "Rechts sind bereits zwei Edelsteine aufgedeckt, der Zweier-Block ist also vollst\xE4ndig. "
            "Deshalb ist dieses Feld eine Falle, und weitere Edelsteine k\xF6nnen nur noch links "
            "davon liegen.");
    // Unlike the texts above, this one explains no mistake; it and the next only say what the
    // solved field held.
    case TTutorialText::SOLVEDGEM:
        return GFX::TranslateText("Dieses Feld ist schon gel\xF6st, es enthielt einen Edelstein.");
    case TTutorialText::SOLVEDTRAP:
        return GFX::TranslateText("Dieses Feld ist schon gel\xF6st, dahinter war eine Falle.");
    }
    // Reached only by a value that has no case above. The empty string adds nothing when texts are
    // joined.
    return {};
}

} // namespace NoNo
