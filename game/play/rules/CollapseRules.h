#pragma once

#include <cstdint>
#include <string>

#include "game/model/LevelSettings.h"

namespace NoNo {

// The rules of the collapse arcade (game mode 3) and the bonus collapse (game mode 7) that need no
// screen: time limits, stages, the stage change and the banners.
class TCollapseRules
{
public:
    static constexpr int32_t kArcadeStageCount = 10;
    static constexpr int32_t kBonusStageCount = 1;
    static constexpr int32_t kTimeWarningSeconds = 30;
    static constexpr int32_t kSmallFieldsStage = 6;
    static constexpr float kLargeFieldScale = 0.46315f;
    static constexpr float kSmallFieldScale = 0.32f;

    // rows × columns × 1.5, cut: both the arcade's time limit and its gem goal.
    static int32_t TimeLimit(int32_t rows, int32_t columns);
    static int32_t GemGoal(bool bonus, int32_t rows, int32_t columns, int32_t levelGoal);
    static int32_t StageCount(bool bonus);
    static std::string WinText(bool bonus);
    static std::string BannerText(bool bonus);
    // The field scale a stage's board is built with (times the surface scale).
    static float FieldScale(int32_t stage);
    // The temple a banner names. The bonus level names the temple whose last level was just solved;
    // before the first temple is through there is none, and the first one is named.
    static int32_t BannerTemple(bool bonus, int32_t levelsSolved);

    // What the end of a stage does, decided before anything moves.
    struct TStageEnd
    {
        bool runWon = false;
        int32_t newStage = 0;
        int32_t extraSeconds = 0;
        // The next board is square: its side and the generator's theme.
        int32_t nextSide = 0;
        int32_t theme = 0;
        // The board style of the change: 10 .. 15, and the entry animation style − 10.
        int32_t boardStyle = 10;
        bool switchToSmallFields = false;
        std::string completedText;
        std::string extraTimeText;
        std::string nextStageText;
    };
    // randomValue: the engine's next random number.
    static TStageEnd PlanStageEnd(bool bonus, int32_t stage, int32_t rows, int32_t columns, uint32_t randomValue);
    // The end texts of a run.
    static std::string TimeUpText();
    static std::string GlueDepletedText();
    // A run of the collapse modes ends through its tallies; only a quest level finishes regularly.
    static bool MayRunRegularFinish(int32_t gameMode, bool hasQuestLevel);
    static bool IsCollapseMode(int32_t gameMode)
    {
        return gameMode == gmS44_Collapse || gameMode == gmS48_BonusCollapse;
    }
};

} // namespace NoNo
