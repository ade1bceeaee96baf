/*
 * Tests repository templates: an item whose reposref names a template's reposid takes over that
 * template's attributes and children. The expansion is written into the parsed document itself, so
 * the tests can read the result both from the XML, through the factory's index, and from the
 * finished blitters. Both are ready only after a screen has been requested. The later tests cover
 * what must be refused, namely references that run in a circle and templates that grow too large,
 * and what must still be allowed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/screenscript/ScreenFactory.h"
#include "tests/engine/screenscript/ScreenScriptFixture.h"

namespace {

using namespace GFX;
using screentest::ScreenScriptFixture;

// Adds two helpers for looking at the expanded XML. They only read, and the elements belong to the
// factory's document, so they must be used before the next WriteScript replaces the factory.
class ScreenRepositoryTest : public ScreenScriptFixture
{
protected:
    // The names of the element's children, comments as "#comment".
    static std::vector<std::string> ChildNames(const TiXmlElement& element)
    {
        // Names are listed in document order, because the tests check where inherited children are
        // placed and not just that they exist.
        std::vector<std::string> names;
        for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling())
            names.push_back(child->ToComment() ? "#comment" : child->ValueStr());
        return names;
    }

    // TinyXML returns a null pointer for a missing attribute, and a std::string must not be built
    // from one. The marker also keeps a missing attribute apart from an empty one.
    static std::string Attribute(const TiXmlElement& element, const char* name)
    {
        const char* value = element.Attribute(name);
        return value != nullptr ? value : "(none)";
    }
};

TEST_F(ScreenRepositoryTest, ItemsInheritTheTemplatesAttributesAndChildren)
{
    // The item sets fontres itself and lacks text and xpos, so one attribute is in conflict and
    // two are to be inherited. Both sides have children, which shows how the two lists are joined.
    WriteScript("<repository>"
                "<label reposid=\"caption\" fontres=\"other\" text=\"from template\" xpos=\"40\">"
                "<staticblitanimator name=\"t1\" dibres=\"img\"/><staticblitanimator name=\"t2\" dibres=\"img\"/>"
                "</label></repository>"
                "<screen id=\"s\"><label tag=\"l\" reposref=\"caption\" fontres=\"font\">"
                "<staticblitanimator name=\"own\" dibres=\"img\"/></label></screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr) << LastBoxText();
    // This is the element from the script after expansion, not a copy. FirstChildElement steps
    // over the comment that now stands before it.
    const TiXmlElement& label = *factory->FindIndexedElement("s")->FirstChildElement();
    // The element's own attributes win; "reposid" is never copied; "reposref" stays.
    EXPECT_EQ(Attribute(label, "fontres"), "font");
    EXPECT_EQ(Attribute(label, "text"), "from template");
    EXPECT_EQ(Attribute(label, "xpos"), "40");
    EXPECT_EQ(Attribute(label, "reposid"), "(none)");
    EXPECT_EQ(Attribute(label, "reposref"), "caption");
    // The item's own animator stays first, then comes a comment, then the template's two animators
    // in their order.
    EXPECT_EQ(ChildNames(label),
              (std::vector<std::string>{"staticblitanimator", "#comment", "staticblitanimator", "staticblitanimator"}));
    EXPECT_EQ(Attribute(*label.FirstChildElement()->NextSiblingElement(), "name"), "t1");
    // The comment naming what was inherited stands before the element.
    const TiXmlComment* note = label.PreviousSibling()->ToComment();
    ASSERT_NE(note, nullptr);
    // The names follow the template's order, with fontres left out because the item has its own.
    // Every name is followed by a comma and a blank, the last one included.
    EXPECT_EQ(note->ValueStr(), "Attributes inherited from repository: text, xpos, ");
    screen->AdvanceTo(TMyTime::Now(), false);
    // The 40 comes from the template. Neither side gives a ypos, which leaves 0.
    EXPECT_EQ(screen->FindByTag("l")->GetPosition(), TMyPoint(40, 0));
}

TEST_F(ScreenRepositoryTest, TemplatesInheritFromTemplatesAndNestedReferencesExpandOnce)
{
    // "derived" has no children and no xpos of its own, so both reach "d" by way of "base", while
    // its ypos 9 beats the 6 of "base". That gives (5, 9).
    WriteScript("<repository>"
                "<bitmap reposid=\"base\" xpos=\"5\" ypos=\"6\"><staticblitanimator dibres=\"img\"/></bitmap>"
                "<bitmap reposid=\"derived\" reposref=\"base\" ypos=\"9\"/>"
                "<reposcomposite reposid=\"group\"><bitmap tag=\"inner\" reposref=\"base\"/></reposcomposite>"
                "</repository>"
                "<screen id=\"s\"><bitmap tag=\"d\" reposref=\"derived\"/><reposcomposite reposref=\"group\"/>"
                "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr) << LastBoxText();
    screen->AdvanceTo(TMyTime::Now(), false);
    EXPECT_EQ(screen->FindByTag("d")->GetPosition(), TMyPoint(5, 9));
    // The copied child of "group" carries one copy of the base's animator, not two.
    const TiXmlElement& groupCopy = *factory->FindIndexedElement("s")->FirstChildElement("reposcomposite");
    const TiXmlElement& inner = *groupCopy.FirstChildElement("bitmap");
    // "inner" has no children of its own, so the list is just the comment and one inherited
    // animator. A reference expanded in the template and again in the copy would add a second
    // pair.
    EXPECT_EQ(ChildNames(inner), (std::vector<std::string>{"#comment", "staticblitanimator"}));
    EXPECT_EQ(screen->GetChildCount(), 2u);
    // The lookup by tag also reaches items inside a nested composite.
    EXPECT_EQ(screen->FindByTag("inner")->GetPosition(), TMyPoint(5, 6));
}

TEST_F(ScreenRepositoryTest, ReferencesThatLeadBackToThemselvesAreRefused)
{
    struct Case
    {
        const char* repository;
        const char* message;
    };
    // The message names the reference at which the circle was noticed. That need not be the one
    // used by the screen: the screen asks for "a" in every row, but the third row reports "b".
    const Case cases[] = {
        // A template that names itself.
        {"<bitmap reposid=\"a\" reposref=\"a\"/>", "cyclic repository reference a in row 1"},
        // A template whose child names the template.
        {"<compositeblitter reposid=\"a\"><bitmap reposref=\"a\"/></compositeblitter>",
         "cyclic repository reference a in row 1"},
        // Two templates that name each other, through attributes and through children.
        {"<bitmap reposid=\"a\" reposref=\"b\"/><bitmap reposid=\"b\" reposref=\"a\"/>",
         "cyclic repository reference b in row 1"},
        {"<compositeblitter reposid=\"a\"><bitmap reposref=\"b\"/></compositeblitter>"
         "<compositeblitter reposid=\"b\"><bitmap reposref=\"c\"/></compositeblitter>"
         "<compositeblitter reposid=\"c\"><bitmap reposref=\"a\"/></compositeblitter>",
         "cyclic repository reference a in row 1"},
    };
    for (const Case& c : cases) {
        // Everything is written on one line, so each message says row 1.
        WriteScript(std::string("<repository>") + c.repository +
                    "</repository><screen id=\"s\"><bitmap reposref=\"a\"/></screen>");
        boxes.Clear();
        EXPECT_EQ(Create("s"), nullptr) << c.repository;
        EXPECT_EQ(LastBoxText(), c.message) << c.repository;
    }
}

TEST_F(ScreenRepositoryTest, ATemplateUsedTwiceIsNoCycle)
{
    // "pair" uses "img" twice side by side, and "two" uses it once more next to its inherited
    // children. A name is a cycle only if it turns up again within its own expansion, not when it
    // is merely repeated.
    WriteScript("<repository><bitmap reposid=\"img\"><staticblitanimator dibres=\"img\"/></bitmap>"
                "<compositeblitter reposid=\"pair\"><bitmap tag=\"x\" reposref=\"img\"/>"
                "<bitmap tag=\"y\" reposref=\"img\"/></compositeblitter></repository>"
                "<screen id=\"s\"><compositeblitter tag=\"one\" reposref=\"pair\"/>"
                "<compositeblitter tag=\"two\" reposref=\"pair\"><bitmap reposref=\"img\"/></compositeblitter>"
                "</screen>");
    TCompositeBlitter* screen = Create("s");
    ASSERT_NE(screen, nullptr) << LastBoxText();
    // The static_cast relies on both tags belonging to compositeblitter items. "one" has the two
    // inherited bitmaps; "two" has these and its own, which makes 3.
    EXPECT_EQ(static_cast<TCompositeBlitter*>(screen->FindByTag("one"))->GetChildCount(), 2u);
    EXPECT_EQ(static_cast<TCompositeBlitter*>(screen->FindByTag("two"))->GetChildCount(), 3u);
}

TEST_F(ScreenRepositoryTest, RunawayExpansionIsRefused)
{
    // Each level doubles the one below: 2^25 copies if nothing stopped it.
    std::string repository = "<bitmap reposid=\"t0\"><staticblitanimator dibres=\"img\"/></bitmap>";
    // Level 1 refers to t0 twice, level 2 to t1 twice, and so on. No template leads back to
    // itself, so the check for cycles cannot stop this and a limit on size has to.
    for (int level = 1; level <= 25; ++level) {
        const std::string below = "t" + std::to_string(level - 1);
        repository += "<reposcomposite reposid=\"t" + std::to_string(level) + "\"><bitmap reposref=\"" + below +
                      "\"/><bitmap reposref=\"" + below + "\"/></reposcomposite>";
    }
    // The screen itself uses only the small t0. The refusal therefore shows that templates are
    // expanded even when no screen refers to them.
    WriteScript("<repository>" + repository + "</repository><screen id=\"s\"><bitmap reposref=\"t0\"/></screen>");
    EXPECT_EQ(Create("s"), nullptr);
    // rfind with position 0 tests whether the text starts with the phrase; whatever follows it in
    // the message is left open.
    EXPECT_EQ(LastBoxText().rfind("screen script repository expands too far", 0), 0u) << LastBoxText();
}

} // namespace
