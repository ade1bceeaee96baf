// The level editor's tools: the picture conversion, the solver with its statistics, the walk
// through the quest's levels, the settings dialog and the particle tests.

// The toolkit before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/dialog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/animation/CompositeMotor.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/ResManager.h"
#include "engine/selftests/BlendSelfTest.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/editor/GameSettingsDialog.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameRun.h"
#include "game/model/NonoSolver.h"
#include "game/model/TempleIndex.h"
#include "game/particles/CursedTileParticles.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

GFX::TMyPoint At(int32_t x, int32_t y)
{
    return GFX::TMyPoint(Scaled(x), Scaled(y));
}

// A particle element with the smoke test's two smoke layers.
template <class Blitter> void AddSmokeLayers(Blitter& blitter)
{
    blitter.AddLayer(std::make_shared<CursedTileParticles::SmokeLayer>());
    blitter.AddLayer(std::make_shared<CursedTileParticles::SingleSmokeLayer>());
}

std::unique_ptr<GFX::TBlitMotor> Straight(GFX::TMyPoint from, GFX::TMyPoint to,
                                          std::unique_ptr<GFX::TTimeIntervalFactorizer> function)
{
    return std::make_unique<GFX::TStraightMotor>(from, to, std::move(function));
}

// The smoke's pictures come with the board's particles, which the game loads with its first level.
void EnsureSmokePictures()
{
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr && (resources == nullptr || !resources->HasResource("green-smoke1")))
        host->BuildResources("board-particles.krc", false, std::max(GetScreenScale(), 0.5f), nullptr, true);
}

} // namespace

void S32_LevelEditor::ConvertImageToLevel()
{
    GFX::TGameBase* host = GetScreenHost();
    const std::string path = host != nullptr ? host->ReadSetting("leveleditor_imagesdir") : std::string();
    if (path.empty() || m_board == nullptr || m_board->GetWidth() == 0)
        return;
    GFX::TMyFIPImage image;
    if (!image.Load(path))
        return;
    const int32_t columns = m_board->GetWidth();
    const int32_t rows = m_board->GetHeight();
    if (!image.Rescale(columns, rows, FILTER_CATMULLROM) || !image.ConvertTo8Bits())
        return;
    // FreeImage keeps the last picture row first; flipped, scan line y is board row y.
    image.flipVertical();
    image.RefreshInfo();
    GFX::SaveImageAsBMP(image, path + "converted.bmp");

    int32_t tolerance = 0;
    if (m_elements.tolerance != nullptr)
        tolerance = m_elements.tolerance->GetValue();
    const int32_t threshold = tolerance * 255 / 1000;
    for (int32_t y = 0; y < rows; ++y) {
        const BYTE* line = image.getScanLine(unsigned(y));
        for (int32_t x = 0; x < columns; ++x) {
            const int32_t value = line[x];
            m_board->GetField(x, y)->SetState(value < threshold ? TFieldState::Blank : TFieldState::Black);
        }
    }
    // The hints follow the new picture at once.
    m_board->RefreshAllLines();
    RefreshHints();
}

void S32_LevelEditor::SolveAndReport()
{
    if (m_board == nullptr)
        return;
    TNonoSolver solver(m_board.get());
    m_board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplaySolver); });
    const bool solved = solver.Solve({.stopAtFullyMarkedLine = true});
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr)
        host->DoFrame(true, true, false);
    TSolverStatistics statistics;
    solver.CopyStatistics(statistics);
    ShowSolverStatistics(statistics, solved);
    if (solved) {
        m_board->ForEachField(
            [](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplaySolution); });
        if (host != nullptr)
            host->DoFrame(true, true, false);
    }
}

void S32_LevelEditor::ShowSolverStatistics(const TSolverStatistics& statistics, bool solved)
{
    if (GetScreen() == nullptr)
        return;
    GetFontBlitter("rowsinpected", true)
        ->SetText(solved ? ScreenText("Rows Insp.: ") + std::to_string(statistics.LinesInspected)
                         : ScreenText("No Solution Found!"));
    GetFontBlitter("assumptionsmade", true)
        ->SetText(ScreenText("Assumptions: ") + std::to_string(statistics.Assumptions));
}

void S32_LevelEditor::SwitchPuzzle(int32_t index)
{
    m_currentLevelIndex = index;
    if (index < 0) {
        if (GetScreen() != nullptr) {
            GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText("");
            GetFontBlitter("puzzlename")->SetText(ScreenText("Switch Puzzle:"));
        }
        return;
    }
    const TTempleIndex* templeIndex = TempleIndex();
    if (templeIndex == nullptr)
        return;
    const std::string path = templeIndex->GetLevel(index)->path;
    if (GetScreen() != nullptr) {
        GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText(std::to_string(index));
        GetFontBlitter("puzzlename")->SetText(std::filesystem::path(path).stem().string());
    }
    auto board = std::make_shared<TBoard>();
    try {
        board->LoadLevelText(path, false);
    } catch (const TGeneralException& error) {
        ShowMessageBox(GFX::TranslateText("The level could not be loaded:") + "\n" + error.GetMessage(), "",
                       GFX::MessageBoxButtons::Ok);
        return;
    }
    ReplaceBoard(board);
    PlaceBoard();
}

bool S32_LevelEditor::EditGameSettings(const TDialogRunner& runner)
{
    if (m_board == nullptr || (!runner && !CanShowToolkitDialogs()))
        return false;
    // Made on the stack: the modal loop runs inside this call, and the dialog goes when it returns.
    TGameSettingsDialog dialog(nullptr, wxString::FromUTF8(GFX::TranslateText("Game Settings")), wxSize(400, 1000));
    dialog.FillFrom(m_board->GetSettings());
    const int result = runner ? runner(dialog) : dialog.ShowModal();
    const bool stored = result == TGameSettingsDialog::kOkResult;
    if (stored) {
        dialog.ReadInto(m_board->GetSettings());
        // The game mode decides whether its play test draws this board.
        PrepareAheadWhenIdle();
    }
    return stored;
}

void S32_LevelEditor::TestSmokeParticles()
{
    if (GetScreen() == nullptr)
        return;
    EnsureSmokePictures();
    auto motor = Straight(At(300, 500), At(300, 100), std::make_unique<GFX::TLinearTIF>(5000, 0, 0));
    GFX::TBlitMotor& driver = *motor;
    auto* smoke = new GFX::TParticleBlitter(GetScreen(), 5, std::move(motor));
    smoke->SetSpread(360);
    AddSmokeLayers(*smoke);
    smoke->SetTag("particleblitter1");
    // At the end of its way the smoke stops and the element goes with its last particle.
    smoke->StopWhenFinished(driver);
}

void S32_LevelEditor::TestParticlePath()
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return;
    EnsureSmokePictures();
    const auto finish = [](GFX::TParticleBlitter& blitter, int32_t spread, const char* tag) {
        blitter.SetSpread(spread);
        AddSmokeLayers(blitter);
        blitter.SetEmissionRateAnimation(0.001f, 0.001f, 0.001f, nullptr);
        if (tag != nullptr)
            blitter.SetTag(tag);
    };
    finish(*new GFX::TParticleBlitter(screen, 5, std::make_unique<GFX::TStandingMotor>(At(500, 500))), 50, nullptr);
    finish(*new GFX::TParticleBlitter(
               screen, 5, Straight(At(300, 100), At(300, 500), std::make_unique<GFX::TLinearTIF>(5000, 3, -1))),
           50, "particleblitter1");
    finish(*new GFX::TPreserveColorParticleBlitter(
               screen, Straight(At(400, 100), At(400, 500), std::make_unique<GFX::TLinearTIF>(5000, 3, -1))),
           50, "particleblitter1");
    finish(*new GFX::TPreserveColorParticleBlitter(
               screen, Straight(At(150, 100), At(-750, 500), std::make_unique<GFX::TEaseInOutTIF>(8000, 2, 2, -1))),
           50, nullptr);

    auto orbit = std::make_unique<GFX::TPathMotor>(std::make_unique<GFX::TEaseInOutTIF>(3000, 0, 2, -1), false);
    orbit->SetRandomOrbitPath(At(500, 0), At(500, 50), 2, 90, 40, 30, 1.0f, 0.2f);
    auto combined = std::make_unique<GFX::TCompositeMotor>(
        std::move(orbit), Straight(At(100, 600), At(100, 100), std::make_unique<GFX::TEaseInOutTIF>(3000, 0, 2, -1)),
        0);
    finish(*new GFX::TPreserveColorParticleBlitter(screen, std::move(combined)), 50, nullptr);

    auto spline = std::make_unique<GFX::TPathMotor>(std::make_unique<GFX::TLinearTIF>(3000, 2, -1), false);
    const GFX::TMyPoint points[] = {At(100, 100), At(100, 200), At(200, 350), At(100, 500), At(100, 100)};
    spline->SetPathPoints(points);
    finish(*new GFX::TPreserveColorParticleBlitter(screen, std::move(spline)), 360, nullptr);
}

} // namespace NoNo
