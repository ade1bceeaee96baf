#include "game/play/S13_Tutorial_2_Interactive.h"

#include <exception>

#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/HintHighlightBlitter.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/ExplanationHighlights.h"
#include "game/play/S40_GameMain.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

std::shared_ptr<TBoard> TutorialBoard(std::shared_ptr<TBoard> board, TTutorialKind kind)
{
    if (board)
        return board;
    board = std::make_shared<TBoard>();
    board->LoadLevelText(GetLevelsDirectory() + S13_Tutorial_2_Interactive::FirstBoardFile(kind), false);
    return board;
}

// In a tutorial a wrong move costs nothing: the step script explains it and takes the mark back.
class TTutorialRules : public TLevelPlay
{
public:
    using TLevelPlay::TLevelPlay;
    void OnGemSmashed(TBoardField& field) override { GetView().GemBroken(field, GetProgress().glueLeft); }
    void OnTrapTriggered(TBoardField& field) override { GetView().TrapTriggered(field, 0); }
};

S41_Regular::TPlayMaker TutorialRules()
{
    return [](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options) {
        options.tutorialRunning = true;
        options.levelIndex = -1;
        return std::make_unique<TTutorialRules>(std::move(board), profile, view, std::move(options));
    };
}

} // namespace

S13_Tutorial_2_Interactive::S13_Tutorial_2_Interactive(TTutorialKind kind, int32_t firstStep, bool replay,
                                                       std::shared_ptr<TBoard> board,
                                                       std::optional<uint8_t> takenOverRightButton)
    : S41_Regular(nullptr, TutorialBoard(std::move(board), kind), false, TutorialRules(), kTutorialScreen),
      m_rightButton([] { return GetCurrentProfileState(); }, takenOverRightButton)
{
    GetPlay().SetExplanationsSuppressed(true);
    GetBoard().SetCurrentTool(kToolHand);
    m_machine = std::make_unique<TTutorialStepMachine>(kind, *this, GetPlay().GetSharedBoard(), firstStep, replay);
}

// The guard gives the player's option back whatever way the tutorial ends.
S13_Tutorial_2_Interactive::~S13_Tutorial_2_Interactive() = default;

std::string S13_Tutorial_2_Interactive::FirstBoardFile(TTutorialKind kind)
{
    return kind == TTutorialKind::Full ? "tutorial1.lv" : "tutorial3.lv";
}

GFX::TMyRect S13_Tutorial_2_Interactive::GetBoardArea() const
{
    return GFX::TMyRect(Scaled(60), Scaled(109), Scaled(420), Scaled(374));
}

void S13_Tutorial_2_Interactive::ConnectCallbacks()
{
    S41_Regular::ConnectCallbacks();
    AddTimer(kStepTimer, GFX::TMyTime::FromMilliseconds(200), false);
    AddTimer(kDemonstrationTimer, GFX::TMyTime::FromMilliseconds(1000), false);
}

void S13_Tutorial_2_Interactive::OnEntered()
{
    CreateBoard();
    m_machine->Start();
    m_machine->Entered();
}

void S13_Tutorial_2_Interactive::OnTimer(const GFX::TMyTime& time, int timerId)
{
    if ((timerId == kStepTimer || timerId == kDemonstrationTimer) && !m_machine->OnTimer(timerId))
        return;
    S41_Regular::OnTimer(time, timerId);
}

void S13_Tutorial_2_Interactive::OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag)
{
    const std::string command = tag;
    if (command == "next" || command == "nextbutton") {
        if (m_machine->OnNext())
            return;
    } else if (command == "skip") {
        m_machine->OnSkip();
        return;
    } else if (command.rfind("hintclose", 0) == 0 && m_mistakeHint != nullptr) {
        m_machine->OnHintClose();
        return;
    }
    S41_Regular::OnCommand(event, tag);
}

void S13_Tutorial_2_Interactive::GemFound(TBoardField& field)
{
    S41_Regular::GemFound(field);
    m_machine->OnGemUncovered(field);
}

void S13_Tutorial_2_Interactive::TrapBroken(TBoardField& field)
{
    S41_Regular::TrapBroken(field);
    m_machine->OnTrapSmashed(field);
}

void S13_Tutorial_2_Interactive::TrapTriggered(TBoardField& field, int32_t penaltySeconds)
{
    S41_Regular::TrapTriggered(field, penaltySeconds);
    m_machine->OnTrapTriggered(field);
}

void S13_Tutorial_2_Interactive::GemBroken(TBoardField& field, int32_t glueLeft)
{
    S41_Regular::GemBroken(field, glueLeft);
    m_machine->OnGemSmashed(field);
}

void S13_Tutorial_2_Interactive::ReadBoard(const std::string& file)
{
    TBoard& board = GetBoard();
    try {
        // Read into a board of its own first: a file that fails leaves the shown board untouched.
        TBoard fresh;
        fresh.LoadLevelText(GetLevelsDirectory() + file, false);
        board.RemoveAllVisuals();
        board.LoadLevelText(GetLevelsDirectory() + file, false);
    } catch (const std::exception&) {
        // A tutorial board that does not read keeps the board there is: the page still teaches.
        return;
    }
    CreateBoard();
}

void S13_Tutorial_2_Interactive::SetManualText(const std::string& text)
{
    if (auto* manual = dynamic_cast<GFX::TFontBlitter*>(Find("manual")))
        manual->SetText(text);
}

void S13_Tutorial_2_Interactive::ShowElement(const char* tag, bool shown)
{
    if (GFX::TBlitter* element = Find(tag)) {
        if (shown)
            element->Show(200);
        else
            element->Hide(200);
    }
}

void S13_Tutorial_2_Interactive::Perform(const TTutorialOp& op)
{
    const auto line = [this, &op] { return m_machine->ResolveLine(op.line); };
    switch (op.kind) {
    case TTutorialOp::Lock: GetPlay().SetGameOver(true); break;
    case TTutorialOp::Unlock: GetPlay().SetGameOver(false); break;
    case TTutorialOp::SetText: SetManualText(op.text); break;
    case TTutorialOp::EmptyText: SetManualText(""); break;
    case TTutorialOp::ShowManual: ShowElement("manual", true); break;
    case TTutorialOp::ShowNext: ShowElement("next", true); break;
    case TTutorialOp::HideNext: ShowElement("next", false); break;
    case TTutorialOp::ShowTools: ShowElement("tools", true); break;
    case TTutorialOp::HideTools: ShowElement("tools", false); break;
    case TTutorialOp::NewBoard:
    case TTutorialOp::ReadBoard: ReadBoard(op.tag); break;
    case TTutorialOp::SetTaskLine: m_shownTaskLine = line(); break;
    case TTutorialOp::MoveTaskTo: {
        // The player works on the new task line only.
        const std::shared_ptr<TBoardRow> next = line();
        if (m_shownTaskLine && m_shownTaskLine != next)
            m_shownTaskLine->SetFieldsDisabled(nullptr, true);
        if (next)
            next->SetFieldsDisabled(nullptr, false);
        m_shownTaskLine = next;
        break;
    }
    case TTutorialOp::SelectHandSilently: GetPlay().SelectTool(kToolHand, true); break;
    case TTutorialOp::Focus:
        if (auto focused = line())
            GetBoard().SetHintsVisible(true, focused.get(), nullptr);
        break;
    case TTutorialOp::Unfocus: GetBoard().SetHintsVisible(false, nullptr, nullptr); break;
    case TTutorialOp::OutlineBlock:
        if (auto outlined = line(); outlined && outlined->GetHint() &&
                                    std::size_t(op.block) < outlined->GetHint()->GetBlockCount())
            AnimateRowHighlight(*outlined->GetHint()->GetBlock(std::size_t(op.block)), GetScreen(), 11, op.options[0],
                                op.options[1], {op.colour.red, op.colour.green, op.colour.blue, op.colour.alpha},
                                op.tag, op.options[2], op.options[3]);
        break;
    case TTutorialOp::ClearHighlights: TExplanationHighlights::Remove(GetScreen()); break;
    case TTutorialOp::LineDisplayMode2:
        if (auto shown = line())
            shown->SetFieldsDisplayMode2();
        break;
    case TTutorialOp::EnableLineFields:
        if (auto enabled = line())
            enabled->SetFieldsDisabled(nullptr, false);
        break;
    case TTutorialOp::ShowMistakeHint:
        m_mistakeText = op.text;
        if (GFX::TCompositeBlitter* screen = GetScreen())
            if (GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
                screens != nullptr && screens->FindIndexedElement("s13_tutorial_hint") != nullptr) {
                GFX::TCompositeBlitter* hint = screens->CreateScreen("s13_tutorial_hint", *screen, 20);
                if (hint != nullptr) {
                    if (auto* text = dynamic_cast<GFX::TFontBlitter*>(hint->FindByTag("hint")))
                        text->SetText(op.text);
                    // The note's tail points up at the field the player got wrong.
                    if (op.field != nullptr && op.field->GetBlitter() != nullptr) {
                        const GFX::TMyRect rect = op.field->GetRect();
                        hint->SetPosition({rect.origin.x + rect.width / 2 - Scaled(192), rect.origin.y + rect.height});
                    }
                }
                m_mistakeHint = hint;
                ConnectWidgets();
            }
        break;
    case TTutorialOp::CloseMistakeHint:
        m_mistakeText.clear();
        if (m_mistakeHint != nullptr) {
            m_mistakeHint->MarkObsolete();
            m_mistakeHint = nullptr;
        }
        break;
    case TTutorialOp::SetStepLabel:
        if (auto* label = dynamic_cast<GFX::TFontBlitter*>(Find("step")))
            label->SetText(op.text);
        break;
    case TTutorialOp::HighlightHandButton: PulseHandButton(); break;
    case TTutorialOp::HighlightHammerButton: PulseHammerButton(); break;
    case TTutorialOp::Finish: FinishTutorial(TTutorialFinish::TWhich(op.value)); break;
    default:
        // The remaining operations only move pictures the step script does not read back.
        break;
    }
}

void S13_Tutorial_2_Interactive::FinishTutorial(TTutorialFinish::TWhich which)
{
    if (std::exchange(m_finishing, true))
        return;
    m_rightButton.Restore();
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    const TTutorialFinish::TResult result = TTutorialFinish::Apply(*profile, which);
    WritePlayerLog(result.logLine);
    if (TGameProgress* progress = GetProgress())
        progress->SaveProfiles();
    m_nextScreen = result.next == TTutorialFinish::TNext::StoryPage ? result.storyPage : "s5_templeselection";
    if (GetOwner() == nullptr || !IsAvailableStartScreenKey(m_nextScreen))
        return;
    TNoNoStateFactory factory;
    if (auto next = factory.CreateState(m_nextScreen))
        GetOwner()->ChangeState(next);
}

} // namespace NoNo
