/*
 * Holds the arithmetic and texts of the collapse modes as functions without state. PlanStageEnd
 * combines the others into one plan, which the caller then carries out; the random number is
 * passed in, so equal arguments give equal numbers.
 */
#include "game/play/rules/CollapseRules.h"

#include <algorithm>

#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"

namespace NoNo {

int32_t TCollapseRules::TimeLimit(int32_t rows, int32_t columns)
{
    // The fraction is dropped: 5 × 5 gives 37.5 and so 37.
    return int32_t(double(rows) * double(columns) * 1.5);
}

int32_t TCollapseRules::GemGoal(bool bonus, int32_t rows, int32_t columns, int32_t levelGoal)
{
    return bonus ? levelGoal : TimeLimit(rows, columns);
}

int32_t TCollapseRules::StageCount(bool bonus)
{
    return bonus ? kBonusStageCount : kArcadeStageCount;
}

std::string TCollapseRules::WinText(bool bonus)
{
    return bonus ? GFX::TranslateText("Bonus Level Cleared!") : GFX::TranslateText("You Won!");
}

std::string TCollapseRules::BannerText(bool bonus)
{
    return bonus ? GFX::TranslateText("Bonus Stage") : GFX::TranslateText("Bonus Level");
}

float TCollapseRules::FieldScale(int32_t stage)
{
    return stage < kSmallFieldsStage ? kLargeFieldScale : kSmallFieldScale;
}

int32_t TCollapseRules::BannerTemple(bool bonus, int32_t levelsSolved)
{
    // Only the last three digits of the count matter, 14 levels make a temple, and the result
    // stops at 14: 1030 solved gives 30 / 14 = 2.
    const int32_t reached = std::min((levelsSolved % 1000) / 14, 14);
    // With 28 levels solved the arcade names temple 2 and the bonus level temple 1; the lower
    // bound keeps 0 from becoming -1.
    return bonus ? std::max(reached - 1, 0) : reached;
}

TCollapseRules::TStageEnd TCollapseRules::PlanStageEnd(bool bonus, int32_t stage, int32_t rows, int32_t columns,
                                                       uint32_t randomValue)
{
    TStageEnd end;
    end.newStage = stage + 1;
    // The comparison also holds for a stage number raised past the last one. On a win only
    // newStage, runWon and boardStyle are filled in.
    if (stage >= StageCount(bonus)) {
        end.runWon = true;
        end.boardStyle = 10 + int32_t(randomValue % 6);
        return end;
    }
    end.boardStyle = 10 + int32_t(randomValue % 6);
    // The extra time is measured on the board just finished, not on the larger one to come: 5 × 5
    // gives 5 × 37 = 185 seconds.
    end.extraSeconds = 5 * TimeLimit(rows, columns);
    // The board stays square: the next one is one row and one column larger.
    end.nextSide = rows + 1;
    end.theme = end.newStage - 1;
    // True for one change only, from stage 5 to 6.
    end.switchToSmallFields = end.newStage == kSmallFieldsStage;
    end.completedText =
        GFX::TranslateText("Stage") + " " + IntToString(end.newStage - 1) + " " + GFX::TranslateText("Completed");
    end.extraTimeText = GFX::TranslateText("Extented Time:");
    end.nextStageText = GFX::TranslateText("Stage") + " " + IntToString(end.newStage);
    return end;
}

std::string TCollapseRules::TimeUpText()
{
    return GFX::TranslateText("Time's Up!");
}

std::string TCollapseRules::GlueDepletedText()
{
    return GFX::TranslateText("Magic Glue Depleted!");
}

bool TCollapseRules::MayRunRegularFinish(int32_t gameMode, bool hasQuestLevel)
{
    return !IsCollapseMode(gameMode) && hasQuestLevel;
}

} // namespace NoNo
