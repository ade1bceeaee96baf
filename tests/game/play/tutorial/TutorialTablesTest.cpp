// The tutorials' texts and pages are tables: every label has its text in both catalogs, and every page
// of both scripts resolves on its board (lines that exist, boards the level set has, texts the
// catalogs translate).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/model/Board.h"
#include "game/play/tutorial/TutorialPages.h"
#include "game/play/tutorial/TutorialStepMachine.h"
#include "game/play/tutorial/TutorialTexts.h"
#include "tests/game/play/tutorial/TutorialTestStage.h"
#include "tests/support/PoCatalog.h"
#include "tests/support/ScopedHooks.h"

using namespace NoNo;
using Op = TTutorialOp;

namespace {

using Catalog = std::map<std::string, std::string>;

const Catalog& CatalogOf(const std::string& language)
{
    static std::map<std::string, Catalog> catalogs;
    Catalog& catalog = catalogs[language];
    if (catalog.empty())
        catalog = testsupport::ReadPoCatalog(std::string(MARROWDALE_SOURCE_DIR) + "/data/po/" + language + ".po");
    return catalog;
}

// What a page shows through a language's catalog; a text the catalog lacks is marked.
class TLanguage
{
public:
    explicit TLanguage(const std::string& language)
        : m_translator([&catalog = CatalogOf(language)](const std::string& source) {
              const auto found = catalog.find(testsupport::Windows1252ToUtf8(source));
              return found != catalog.end() ? testsupport::Utf8ToWindows1252(found->second) : "[missing] " + source;
          })
    {
    }

private:
    testsupport::ScopedTextTranslator m_translator;
};

TEST(TutorialTablesTest, EveryLabelHasItsTextInBothCatalogs)
{
    std::set<std::string> sources;
    for (std::size_t index = 0; index < TTutorialTexts::kCount; ++index) {
        const auto label = TTutorialText(index);
        const std::string source = TTutorialTexts::Source(label);
        SCOPED_TRACE(source);
        EXPECT_FALSE(source.empty());
        // Two labels with one text would be one entry the catalogs could translate only one way.
        EXPECT_TRUE(sources.insert(source).second);
        for (const char* language : {"en", "de"}) {
            const auto found = CatalogOf(language).find(testsupport::Windows1252ToUtf8(source));
            EXPECT_TRUE(found != CatalogOf(language).end() && !found->second.empty()) << language;
        }
    }
    EXPECT_THROW(TTutorialTexts::Source(TTutorialText(TTutorialTexts::kCount)), std::out_of_range);
}

struct KindCase
{
    TTutorialKind kind;
    const char* firstBoard;
    std::set<int32_t> steps; // every step the advance rule reaches, with or without mistakes
};

TEST(TutorialTablesTest, EveryPageResolvesOnItsBoardInBothLanguages)
{
    const KindCase cases[] = {
        {TTutorialKind::TwoPart, "tutorial3", {1, 4, 5, 6, 8, 9, 10, 12, 14, 15, 16, 17, 19, 20, 21, 22, 25}},
        {TTutorialKind::Full, "tutorial1", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const KindCase& entry : cases) {
        const std::vector<int32_t> steps = TTutorialPages::Steps(entry.kind);
        EXPECT_EQ(std::set<int32_t>(steps.begin(), steps.end()), entry.steps);
        for (const char* language : {"en", "de"}) {
            const TLanguage shown(language);
            for (const int32_t step : steps)
                for (const bool replay : {false, true}) {
                    SCOPED_TRACE(std::string(language) + " step " + std::to_string(step));
                    modetest::TutorialStage stage(entry.firstBoard);
                    stage.Start(entry.kind, step, replay);
                    std::size_t texts = 0;
                    for (const Op& op : stage.ops) {
                        EXPECT_EQ(op.text.find("[missing]"), std::string::npos) << op.text;
                        texts += op.kind == Op::SetText && !op.text.empty() ? 1 : 0;
                        const bool onLine =
                            op.line.which == TTutorialLine::kRow || op.line.which == TTutorialLine::kColumn;
                        if (onLine && op.kind != Op::SetStepLabel) {
                            EXPECT_NE(stage.machine->ResolveLine(op.line), nullptr) << int(op.kind);
                        }
                    }
                    // Every page but the last of the two-part tutorial says something.
                    if (!(entry.kind == TTutorialKind::TwoPart && step == 25)) {
                        EXPECT_GT(texts, 0u);
                    }
                }
        }
    }
}

} // namespace
