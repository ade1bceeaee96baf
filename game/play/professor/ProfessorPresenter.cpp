/*
 * Brings the professor onto the screen, lets him speak and sends him off again. Show builds his
 * screen, picks his stand and queues the rise as timed steps in m_rise; Risen then fills the
 * bubble and runs the waiting callbacks. Dismiss queues the way out in m_leaving, where WalkOff
 * moves him away and LetGo gives the board back. m_words, m_whenUp, m_leaveWhenUp and m_whenGone
 * hold what is asked for while such steps run. Without his screen script a plain caption takes his
 * place. GreetAtEntry, OfferHelp and ExplainLine decide what he says and go through Say or Show.
 */
#include "game/play/professor/ProfessorPresenter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/RowHint.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/BoardRow.h"
#include "game/play/effects/ExplanationHighlights.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/professor/ProfessorStand.h"
#include "game/play/professor/TallyProfessorPlace.h"
#include "game/play/rules/HelpOffer.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/LineExplainer.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr const char* kProfessorScreen = "s70_professor";
constexpr const char* kBubbleTags[] = {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"};
constexpr const char* kCloseTags[] = {"hintclose0", "hintclose1", "hintclose2"};
constexpr int32_t kProfessorDepth = 10;
constexpr int32_t kPlainCaptionDepth = 6000;
constexpr int32_t kGreetingSeconds = 10;

// The board's fields and its hints, those hidden for the moment among them: they come back while he speaks.
GFX::TMyRect BoardRect(TBoard& board)
{
    GFX::TMyRect covered;
    const int32_t cell = CellSizeOf(board);
    for (const auto& row : board.GetRowLines())
        for (const auto& field : row->GetFields()) {
            const GFX::TMyPoint centre = FieldCentre(*field);
            covered = GFX::UniteRects(covered, {centre.x - cell / 2, centre.y - cell / 2, cell, cell});
        }
    // First the row hints, then the column hints; each counts with its own sprite and those of its
    // blocks.
    for (const bool rows : {true, false})
        for (const auto& line : rows ? board.GetRowLines() : board.GetColumnLines())
            if (const auto& hint = line->GetHint()) {
                covered = GFX::UniteRects(covered, Sprite(*hint).GetRect());
                for (std::size_t block = 0; block < hint->GetBlockCount(); ++block)
                    covered = GFX::UniteRects(covered, Sprite(*hint->GetBlock(block)).GetRect());
            }
    return covered;
}

void HideBubbles(GFX::TCompositeBlitter& professor)
{
    for (const char* tag : kBubbleTags)
        if (GFX::TBlitter* bubble = professor.FindByTag(tag))
            bubble->Hide(0);
}

} // namespace

GFX::TCompositeBlitter* TProfessorPresenter::GetStage() const
{
    // Null while nobody is up, and also while the plain caption stands in for him, as that is no
    // composite.
    return dynamic_cast<GFX::TCompositeBlitter*>(m_professor);
}

void TProfessorPresenter::Show(const std::string& text, bool closeButtons, bool focus, TBoardField* /*field*/,
                               bool professorButton, TThen then)
{
    GFX::TCompositeBlitter* screen = m_screen.ProfessorStageParent();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    // If he is already up the new text is dropped; Say is the way to change his words. The
    // callback runs at once on this and the other early exits, so a caller waiting for it is not
    // left hanging.
    if (IsUp() || screen == nullptr) {
        if (then)
            then();
        return;
    }
    if (screens == nullptr || screens->FindIndexedElement(kProfessorScreen) == nullptr) {
        ShowPlainCaption(text);
        if (then)
            then();
        return;
    }
    // Still letting go of the board from his last stand: he does so before he comes again.
    if (m_leaving.IsRunning())
        m_leaving.RunToEnd();
    // Set after an earlier leave has been run to its end, because LetGo clears this flag and would
    // otherwise wipe out the new value.
    m_focus = focus;
    m_screen.PlaySound("professor-appear.ogg");
    GFX::TCompositeBlitter* professor = screens->CreateScreen(kProfessorScreen, *screen, kProfessorDepth);
    if (professor == nullptr) {
        if (then)
            then();
        return;
    }
    m_professor = professor;
    GFX::TGameBase* host = GetScreenHost();
    // Without a screen surface the design size of 1024 by 768, scaled, serves as the whole screen.
    const bool onScreen = host != nullptr && host->GetScreenSurface() != nullptr;
    const GFX::TMyRect whole =
        onScreen ? GFX::TMyRect{0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight()}
                 : GFX::TMyRect{0, 0, Scaled(1024), Scaled(768)};
    // Measured while the bubbles still show (a hidden one has no size) and the board's hints too.
    const GFX::TMyPoint home = ChooseStand(*professor, whole);
    HideBubbles(*professor);
    TBoard& board = m_screen.GetBoard();
    // Kept until Risen speaks them; a Say during the rise replaces them.
    m_words = {text, closeButtons, professorButton};
    m_whenUp.clear();
    if (then)
        m_whenUp.push_back(std::move(then));
    // A request to leave that belonged to an earlier rise must not send this appearance off.
    m_leaveWhenUp.reset();
    m_rise.Clear();
    // An empty board has no hints to focus on. The clock paused here is resumed by LetGo, which
    // goes by m_focus.
    if (focus && board.GetWidth() > 0 && board.GetHeight() > 0) {
        m_screen.GetPlay().PauseClock();
        m_words.closeButtons = true;
        // He rises once the board has focused.
        TBoardView(board).PlayHintsVisible(true, nullptr, nullptr);
        // The wait has an upper limit, so he rises even if the board's animation does not end.
        m_rise.WaitWhile([&board] { return TBoardView(board).IsPlaying(); }, kBoardFocusLimitMs);
    }
    // Without a body there is no movement and no wait, and Risen is the next step.
    if (GFX::TBlitter* body = professor->FindByTag("professorcomposite")) {
        // The steps stop once he is gone (StopWhen below): his body is still there then.
        m_rise.Do([body, home, bottom = whole.height] {
            // He comes straight up from the lower edge of the screen to his stand; the wait queued
            // below lasts as long as this motion.
            body->AddMotor(std::make_unique<GFX::TStraightMotor>(
                GFX::TMyPoint{home.x, bottom}, home, std::make_unique<GFX::TEaseInOutTIF>(kRiseMs, 2, 0, 0)));
        });
        m_rise.Wait(kRiseMs);
    }
    m_rise.Do([this] { Risen(); });
    // Forget and Dismiss set m_professor to null, which ends the rise before a step can touch a
    // body that is gone.
    m_rise.StopWhen([this] { return m_professor == nullptr; });
    Run(m_rise);
}

void TProfessorPresenter::Run(TTimedSteps& steps)
{
    steps.Start();
    // With no host the steps are all run here, so the callbacks have been called by the time Show
    // or Dismiss returns.
    if (GetScreenHost() == nullptr)
        steps.RunToEnd();
}

void TProfessorPresenter::Risen()
{
    auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(m_professor);
    if (professor == nullptr)
        return;
    GFX::TBlitter* body = professor->FindByTag("professorcomposite");
    // The button is clickable over the whole body. The rectangle is taken after the rise, when the
    // body has reached its stand.
    if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(professor->FindByTag("professorbutton")))
        if (body != nullptr)
            button->SetMovingHitRect(body->GetCurrentRect());
    const TWords words = std::move(m_words);
    SpeakInBubble(*professor, words.text, words.closeButtons, words.professorButton);
    // Dismiss goes by this tag to tell that he stands. It is set before the callbacks, so one of
    // them may already send him off.
    professor->SetTag(kFullyAppearedTag);
    // The list is emptied before the calls, so a callback that queues another one does not alter
    // the list being walked.
    for (const TThen& then : std::exchange(m_whenUp, {}))
        then();
    // A close given during the rise is carried out last, after the words are set and the callbacks
    // have run.
    if (const std::optional<bool> wait = std::exchange(m_leaveWhenUp, std::nullopt))
        Dismiss(*wait);
}

void TProfessorPresenter::WhenUp(TThen then)
{
    if (!then)
        return;
    // With no rise under way the callback runs at once, also when nobody is up.
    if (m_rise.IsRunning())
        m_whenUp.push_back(std::move(then));
    else
        then();
}

void TProfessorPresenter::Forget()
{
    // Only the state is dropped: waiting callbacks are not called, and neither the blitter nor the
    // clock is touched.
    m_professor = nullptr;
    m_rise.Clear();
    m_leaving.Clear();
    m_whenUp.clear();
    m_whenGone.clear();
    m_leaveWhenUp.reset();
    m_dismissing = false;
    m_focus = false;
}

GFX::TMyPoint TProfessorPresenter::ChooseStand(GFX::TCompositeBlitter& professor, const GFX::TMyRect& whole)
{
    const TGameScreenPlaces* places = m_screen.ProfessorPlaces();
    // Without places the stand starts from the origin, and the board's corner alone can move it to
    // the right.
    const GFX::TMyPoint placeHome = places != nullptr ? places->professorHome : GFX::TMyPoint{};
    GFX::TMyPoint home = placeHome;
    TBoard& board = m_screen.GetBoard();
    // Beside the board's lower right corner, never left of his place.
    if (board.GetWidth() > 0 && board.GetHeight() > 0) {
        const GFX::TMyPoint corner = FieldCentre(*board.GetField(board.GetWidth() - 1, board.GetHeight() - 1));
        // The right edge of the last column or his own place, whichever lies further right: a
        // centre at 700 with cells of 40 gives 720, which wins over a place at 650 but not over
        // one at 800. The height stays that of his place.
        home.x = std::max(corner.x + CellSizeOf(board) / 2, placeHome.x);
    }
    // Areas named by the screen take precedence; the board and the time display are then not
    // considered.
    if (const std::vector<GFX::TMyRect>& keepClear = m_screen.ProfessorKeepClear(); !keepClear.empty())
        return StandProfessorClearOf(professor, home, keepClear, whole, Scaled(8));
    // Neither he nor his bubble covers a field or a hint: the explained field, the guided line and the
    // clues the player reads while he speaks all lie on the board.
    std::vector<GFX::TMyRect> keepClear;
    // The time display is to stay readable while he speaks, so it is kept clear as well.
    if (GFX::TBlitter* time = m_elements.time)
        keepClear.push_back(time->GetCurrentRect());
    // The board's whole area besides: a hint hidden for the moment may have no size.
    const GFX::TMyRect court = GFX::UniteRects(BoardRect(board), m_screen.GetBoardArea());
    return StandProfessorOnScreen(professor, home, court, keepClear, whole, GetScreenScale());
}

void TProfessorPresenter::ShowPlainCaption(const std::string& text)
{
    const TGameScreenPlaces* places = m_screen.ProfessorPlaces();
    // Without places there is nowhere to put the caption; m_professor stays null and Show still
    // runs the callback.
    if (places == nullptr)
        return;
    try {
        auto* caption = new GFX::TFontBlitter(m_screen.ProfessorStageParent(), kPlainCaptionDepth, "mediumrio", text,
                                              std::make_unique<GFX::TStandingMotor>(places->plainBubble),
                                              GFX::THotspot::BottomMiddle);
        caption->SetMaxWidth(places->plainBubbleWidth);
        // The caption does not rise, so it gets the tag of one who stands at once; without it
        // Dismiss would pass it over.
        caption->SetTag(kFullyAppearedTag);
        m_professor = caption;
    } catch (const std::exception& error) {
        // A caption that cannot be made is logged and the game goes on without the words.
        GFX::WriteMainLogLine(std::string("The professor's words cannot be shown: ") + error.what());
        m_professor = nullptr;
    }
}

void TProfessorPresenter::Say(const std::string& text, bool closeButtons, bool professorButton, TThen then)
{
    // There are three cases: nobody is up and Show brings him without focus, he is rising and the
    // words wait, or he stands and the words change on the spot. Without a stage only the callback
    // is run.
    if (m_screen.ProfessorStageParent() != nullptr) {
        if (!IsUp()) {
            Show(text, closeButtons, false, nullptr, professorButton, std::move(then));
            return;
        }
        if (m_rise.IsRunning()) {
            // The latest words count once he stands.
            m_words = {text, closeButtons, professorButton};
            // Callbacks add up while words are replaced, so those of an earlier text still run
            // once he stands.
            if (then)
                m_whenUp.push_back(std::move(then));
            return;
        }
        if (auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(m_professor))
            SpeakInBubble(*professor, text, closeButtons, professorButton);
        else if (auto* plain = dynamic_cast<GFX::TFontBlitter*>(m_professor))
            plain->SetText(text);
    }
    if (then)
        then();
}

void TProfessorPresenter::SpeakInBubble(GFX::TCompositeBlitter& professor, const std::string& text, bool closeButtons,
                                        bool professorButton)
{
    GFX::TFontBlitter* messages[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The text goes into the messages of all three bubbles, since each is measured on its own
        // before one bubble is chosen.
        messages[i] = dynamic_cast<GFX::TFontBlitter*>(professor.FindByTag("professormessage" + std::to_string(i)));
        if (messages[i] != nullptr)
            messages[i]->SetText(text);
    }
    HideBubbles(professor);
    // The smallest bubble the words fit: the first holds a line less when the close buttons take room.
    const int32_t small = Scaled(closeButtons ? 60 : 90);
    // In design units the limits are 60 and 121 with close buttons, 90 and 151 without. Words 75
    // high take the second bubble with the buttons and the first without them; anything above the
    // second limit goes into the third.
    const int32_t step = Scaled(61);
    int chosen = 2;
    if (messages[0] != nullptr && messages[0]->GetCurrentRect().height <= small)
        chosen = 0;
    else if (messages[1] != nullptr && messages[1]->GetCurrentRect().height <= small + step)
        chosen = 1;
    if (GFX::TBlitter* bubble = professor.FindByTag(kBubbleTags[chosen]))
        bubble->Show(0);
    // The highlighted look marks the button as one that takes no clicks for these words.
    if (!professorButton)
        if (auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(professor.FindByTag("professorbutton")))
            button->ShowHoverState();
    if (!closeButtons)
        for (const char* tag : kCloseTags)
            if (GFX::TBlitter* close = professor.FindByTag(tag))
                close->Hide(0);
    // Each appearance brings a newly built screen with buttons of its own, so they have to be
    // connected again.
    m_screen.ConnectProfessorButtons();
}

void TProfessorPresenter::Dismiss(bool wait, TThen then)
{
    // A close given during his rise sends him off once he stands; the rules' own leaves (a countdown
    // that ran out, wait) pass a professor who has not yet appeared, as they always have.
    if (m_rise.IsRunning() && !wait) {
        // Risen passes this value on as Dismiss(false). The callback goes to m_whenGone, so it
        // runs when he has let go and not when he stands.
        m_leaveWhenUp = false;
        if (then)
            m_whenGone.push_back(std::move(then));
        return;
    }
    // A second dismissal joins the one under way. Its callback is queued before the steps are run
    // to their end, so LetGo calls it along with the others.
    if (m_leaving.IsRunning()) {
        if (then)
            m_whenGone.push_back(std::move(then));
        // The caller takes the board now: he lets go of it first.
        if (!wait)
            m_leaving.RunToEnd();
        return;
    }
    // Nobody is there to send off, or he has not fully appeared: the callback runs at once and
    // nothing else changes.
    if (m_dismissing || m_professor == nullptr || m_professor->GetTag() != kFullyAppearedTag) {
        if (then)
            then();
        return;
    }
    m_dismissing = true;
    // His countdown belongs to this appearance: left running, it would send off the next one early.
    m_screen.GetPlay().SetProfessorCountdown(-1);
    // The seconds the player sat idle before he came are spent: his next offer of help waits a whole
    // patience again.
    m_screen.GetPlay().RefillProfessorPatience();
    if (then)
        m_whenGone.push_back(std::move(then));
    // m_professor is null from here on, so the steps below carry the pointer themselves.
    GFX::TBlitter* professor = std::exchange(m_professor, nullptr);
    TBoard& board = m_screen.GetBoard();
    m_leaving.Clear();
    if (m_focus) {
        // He goes once the board has let go of its focus.
        TBoardView(board).PlayHintsVisible(false, nullptr, nullptr);
        m_leaving.WaitWhile([&board] { return TBoardView(board).IsPlaying(); }, kBoardFocusLimitMs);
    }
    m_leaving.Do([this, professor] { WalkOff(professor); });
    // With wait the board is given back after kLeavingMs. Without it LetGo follows directly on the
    // start of his walk, and he goes on leaving while the player has the board again.
    if (wait)
        m_leaving.Wait(kLeavingMs);
    m_leaving.Do([this] { LetGo(); });
    Run(m_leaving);
}

void TProfessorPresenter::WalkOff(GFX::TBlitter* professor)
{
    if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(professor)) {
        HideBubbles(*composite);
        if (GFX::TBlitter* body = composite->FindByTag("professorcomposite")) {
            // He sinks straight down from wherever his body stands now.
            const GFX::TMyPoint from = body->GetMotorPosition();
            body->AddMotor(std::make_unique<GFX::TStraightMotor>(from, GFX::TMyPoint{from.x, Scaled(768)},
                                                                 std::make_unique<GFX::TEaseInOutTIF>(500, 1, 0, 0)));
        }
        m_screen.PlaySound("professor-disappear.ogg");
        // Delay and fade come to 600 ms together, so the disposal at 700 finds him already faded.
        professor->FadeOutDelayed(100, 500);
        // Gone once faded: every appearance makes a new screen, and none may stay behind unseen.
        professor->DisposeAfter(700);
    } else {
        // The plain caption has no body and no bubbles and goes without sound or fade.
        professor->MarkObsolete();
    }
    // The guided line and the highlights belong to his explanation and end with it, for the
    // caption too.
    m_screen.GetPlay().SetGuidedLine(nullptr);
    TExplanationHighlights::Remove(m_screen.ProfessorStageParent());
}

void TProfessorPresenter::LetGo()
{
    // Input that piled up while he was leaving is taken off the queue undispatched, so it does not
    // act on the board.
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    TLevelPlay& play = m_screen.GetPlay();
    // The board is opened again only for a level still being played; one that has ended or is
    // finishing keeps its state.
    if (play.GetLevelEnd() == TLevelEnd::Running && !m_screen.IsLevelFinishing())
        play.SetGameOver(false);
    // The flag is cleared as it is read, so the clock paused by a focused Show is resumed once.
    if (std::exchange(m_focus, false))
        play.ResumeClock();
    // Cleared before the callbacks, so that none of them finds a dismissal still marked as under
    // way.
    m_dismissing = false;
    for (const TThen& then : std::exchange(m_whenGone, {}))
        then();
}

void TProfessorPresenter::GreetAtEntry(bool suspensionUnreadable)
{
    const TProfileState* profile = m_screen.PlayerProfile();
    TBoard& board = m_screen.GetBoard();
    TLevelPlay& play = m_screen.GetPlay();
    // He goes by himself a while after he stands.
    const auto countdown = [&play] { play.SetProfessorCountdown(kGreetingSeconds); };
    // The greeting belongs to an untouched first level of the regular game; a later cycle gets the
    // words about less time. The texts carry Latin-1 bytes as hex escapes, and the literal is
    // split after \xFC because the c that follows would be read as another hex digit.
    if (profile != nullptr && profile->currentLevel == 0 && !board.HasMarkedFields() &&
        board.GetGameMode() == gmS41_Regular)
        Say(profile->cycle != 0
                ? GFX::TranslateText("Diesmal steht dir viel weniger Zeit zum L\xF6sen der R\xE4tsel zur Verf\xFCgung!")
                : GFX::TranslateText("Ich glaube, Du kannst nun alleine weitermachen. Viel Gl\xFC"
                                     "ck bei der Schatzsuche!"),
            true, true, countdown);
    // This may follow the greeting directly. The second Say then replaces the first words, and
    // both callbacks set the same countdown of 10 seconds.
    if (suspensionUnreadable)
        Say(GFX::TranslateText("Dein gespeichertes Spiel konnte nicht gelesen werden. Wir fangen "
                               "dieses Spiel neu an."),
            true, true, countdown);
}

void TProfessorPresenter::OfferHelp(int32_t firstKind, int32_t lastKind, bool owlTip)
{
    TLevelPlay& play = m_screen.GetPlay();
    TBoard& board = m_screen.GetBoard();
    THelpOffer::TSituation situation;
    situation.guidedLineSet = play.GetGuidedLine() != nullptr;
    situation.professorUp = IsUp();
    situation.secondsLeft = play.GetProgress().secondsLeft;
    situation.owlsLeft = play.GetProgress().owlsLeft;
    situation.gameMode = board.GetGameMode();
    const TProfileState* profile = play.GetProfile();
    // Without a profile the level counts as the first, 0.
    situation.currentLevel = profile != nullptr ? profile->currentLevel : 0;
    situation.helpOffered = m_helpOffered;
    situation.currentTool = board.GetCurrentTool();
    const THelpOffer::TDecision decision = THelpOffer::Decide(board, situation, firstKind, lastKind, owlTip);
    // Explaining a line comes before the owl tip, so one call does at most one of the two.
    if (decision.line && decision.explanation) {
        ExplainLine(decision.line, decision.explanation->kind);
        return;
    }
    if (!decision.giveOwlTip)
        return;
    // Remembered for later decisions; Forget does not clear it.
    m_helpOffered = true;
    Show(THelpOffer::OwlTipText(), true, false, nullptr, true,
         [&play] { play.SetProfessorCountdown(THelpOffer::kOwlTipCountdown); });
}

bool TProfessorPresenter::ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind)
{
    if (!line)
        return false;
    // The explanation is worked out for the tool in hand. If there is none for this kind, nothing
    // has been changed yet and the caller gets false.
    const std::optional<TLineExplanation> explanation =
        TLineExplainer::Explain(*line, kind, m_screen.GetBoard().GetCurrentTool());
    if (!explanation)
        return false;
    // Guided first: his bubble keeps clear of the line he is about to explain.
    TLineExplainer::ApplyGuidance(*line, *explanation);
    if (explanation->setsGuidedLine)
        m_screen.GetPlay().SetGuidedLine(line);
    // The highlights come once he stands beside them.
    Show(explanation->text, false, false, nullptr, false, [this, line, explanation = *explanation] {
        // With a host this runs after ExplainLine has returned, so the lambda holds the line by
        // shared pointer and the explanation as a copy. WalkOff takes the highlights away again.
        TExplanationHighlights::Show(m_screen.ProfessorStageParent(), *line, explanation);
    });
    return true;
}

} // namespace NoNo
