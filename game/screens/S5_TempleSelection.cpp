/*
 * Runs the temple map by an entry mode that is shared by its steps: BuildScreen turns the mode and
 * the profile into temple states and captions, OnScreenBuilt adds the statue and the sounds, and
 * OnEntered starts what the mode asks for. The methods that reach into the screen's elements need
 * BuildScreen to have filled them first. One-time modes fall back to a plain visit, so that a box
 * closing onto the map does not replay them. The celebration runs as timed steps, and the pedestal
 * panel advances with the host's second listener. OnLeave stops the celebration, the statue and
 * the sounds.
 */
#include "game/screens/S5_TempleSelection.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Settings.h"
#include "engine/host/GameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueController.h"

namespace NoNo {
namespace {

constexpr int32_t kLabelFadeMilliseconds = 300;
constexpr int32_t kCaptionFadeMilliseconds = 1500;
constexpr int32_t kCaptionDepth = 14;
// The celebration: the sparkles over the completed temple, then its renovation's fade.
constexpr int32_t kSparklesMilliseconds = 6450;
// The renovation itself fades for 1000 ms, so the next temple opens 200 ms after that fade has
// ended.
constexpr int32_t kRenovationMilliseconds = 1200;

// A player-less map (a developer's start) shows a fresh profile.
const TProfileState kNoProfile{};

// Chooses between the two caption places of the map. Placements that are not listed, such as the 0
// passed by BuildScreen, use the upper one.
bool LowerPlacement(int32_t placement)
{
    switch (placement) {
    case 5:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

std::string TempleName(int32_t temple)
{
    // A missing index or a number out of range gives an empty name, so callers need not check the
    // temple first.
    const TTempleIndex* temples = TempleIndex();
    if (temples == nullptr || temple < 0 || temple >= temples->GetTempleCount())
        return std::string();
    return temples->GetTempleName(temple);
}

// Bundles the lookups that the panel's rules need as callbacks. The indexes are fetched at each
// call and not stored, so the sources can be made anew for every tick.
TPanelSources PanelSources()
{
    TPanelSources sources;
    sources.translate = [](const std::string& text) { return ScreenText(text); };
    sources.templeName = TempleName;
    sources.rankTitle = [](int32_t rank) {
        const TRankIndex* ranks = RankIndex();
        if (ranks == nullptr || rank < 0 || rank >= ranks->GetRankCount())
            return std::string();
        return ranks->GetRank(rank)->title;
    };
    // Widening to 64 bits keeps scores above 2147483647 positive.
    sources.groupedNumber = [](uint32_t value) { return GFX::FormatWithDigitGroups(int64_t(value)); };
    return sources;
}

// The text in two rows, broken at the space that leaves the wider row narrowest; none without a space.
std::optional<std::pair<std::string, std::string>> SplitEvenly(const GFX::TFontBlitter& font, const std::string& text)
{
    // For a text of spaces alone, find_last_not_of gives npos, and adding 1 wraps it to 0: the
    // trimmed text is empty and no break is found.
    const std::string trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
    std::optional<std::pair<std::string, std::string>> best;
    int32_t narrowest = 0;
    // Tries each space in turn. "Congratulations! You completed the" has three; if the breaks gave
    // wider rows of 420, 300 and 380 pixels, the second would win.
    for (std::size_t space = trimmed.find(' '); space != std::string::npos; space = trimmed.find(' ', space + 1)) {
        std::pair<std::string, std::string> rows(trimmed.substr(0, space), trimmed.substr(space + 1));
        // A leading space would leave an empty row, so it is no place to break.
        if (rows.first.empty() || rows.second.empty())
            continue;
        const int32_t wider = std::max(font.GetTextSize(rows.first).x, font.GetTextSize(rows.second).x);
        // The strict comparison keeps the earlier break when two are equally good.
        if (!best || wider < narrowest) {
            best = std::move(rows);
            narrowest = wider;
        }
    }
    return best;
}

} // namespace

// The audio and the calendar are kept as pointers and not owned: both must outlive the screen.
S5_TempleSelection::S5_TempleSelection(int32_t entryMode, ITempleAudio& audio, IStatueCalendar& calendar)
    : TSimpleMenuState(kScreenName), m_audio(&audio), m_calendar(&calendar), m_entryMode(entryMode)
{
    m_templeStates.fill(kTempleHidden);
    // At a temple's end level the profile overrules the caller's mode, and the map opens as a
    // visit.
    if (const TProfileState* profile = GetCurrentProfileState())
        if (IsTempleEndLevel(*profile))
            m_entryMode = kTempleVisit;
}

S5_TempleSelection::~S5_TempleSelection() = default;

// The profile is looked up at each call, so a change of player is seen at once. The fallback is a
// constant of the file, which keeps the returned reference valid.
const TProfileState& S5_TempleSelection::Profile() const
{
    const TProfileState* profile = GetCurrentProfileState();
    return profile != nullptr ? *profile : kNoProfile;
}

// The empty override leaves keys without effect on the map.
void S5_TempleSelection::OnKeyDown(GFX::TKeyEvent& /*event*/) {}

// Nothing is connected here: StartPlayerPanel connects the second listener when the panel first
// starts.
void S5_TempleSelection::ConnectCallbacks() {}

void S5_TempleSelection::BuildScreen()
{
    // The elements belong to the screen about to be replaced. Dropped first, they stay empty if no
    // screen comes of it, and OnScreenBuilt then returns early.
    m_elements.reset();
    TSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    m_elements.emplace(TTempleScreenElements::From(*GetScreen(), GetScreenName()));
    m_places = TTempleScreenPlaces::Read(GetScreenScale(), GetScreenName());
    m_elements->cursor.Hide(0);
    const TProfileState& profile = Profile();
    // The mode must be settled before the plan is made, because the plan and the caption choice
    // below depend on it.
    m_entryMode = ResetTempleEntryMode(m_entryMode, profile);
    // Every temple starts hidden without a fade, so the loop after the plan only has to set those
    // that show.
    for (int32_t i = 0; i < kTempleCount; ++i)
        SetTempleState(i, kTempleHidden, 0);
    const TTempleIndex* temples = TempleIndex();
    if (temples == nullptr || temples->GetTempleCount() != kTempleCount)
        throw TFatalException("The temple map needs a temple index of exactly 15 temples");
    // The current click setting goes into the plan, and the plan's answer replaces it below.
    const TTempleMapPlan plan = PlanTempleMap(m_entryMode, profile, IsTempleEndLevel(profile), m_templeClickEnabled);
    for (int32_t i = 0; i < kTempleCount; ++i)
        if (plan.states[std::size_t(i)] != kTempleHidden)
            SetTempleState(i, plan.states[std::size_t(i)], 0);
    m_templeClickEnabled = plan.clickEnabled;
    if (m_entryMode == kTempleVisit)
        HideCaptionLines();
    if (plan.showCaptions)
        ShowCaptionLines(ScreenText("Congratulations! You completed the "), TempleName(plan.captionTemple), 0);
    PlaceTempleClick();
}

// The click area lies over the temple the player plays in.
void S5_TempleSelection::PlaceTempleClick()
{
    GFX::TBlitter* click = m_elements->templeClick;
    if (click == nullptr)
        return;
    const int32_t temple = GlowingTempleOf(Profile(), IsTempleEndLevel(Profile()));
    const GFX::TMyPoint centre = m_elements->ruins[std::size_t(temple)]->GetHotspotPoint(GFX::THotspot::Centre);
    // The area is advanced to the present before its rectangle is read. With a centre of (400,
    // 300) and an area of 120 by 80, its corner then goes to (340, 260).
    click->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect area = click->GetCurrentRect();
    click->SetPosition(GFX::TMyPoint(centre.x - area.width / 2, centre.y - area.height / 2));
}

void S5_TempleSelection::OnScreenBuilt()
{
    // The old statue controller goes even when the new screen has no elements, so none is left
    // working on an earlier screen.
    m_statue.reset();
    if (!m_elements)
        return;
    m_statue = std::make_unique<TStatueController>(*this, m_elements->statue, *m_audio, *m_calendar);
    ITempleAudio& audio = *m_audio;
    // The channel is remembered because OnLeave slides this same one down to 0.
    m_ambienceChannel = audio.StartSample(kAmbience, 100, 0, true);
    audio.SlideChannel(m_ambienceChannel, 45, -1, 3000);
    audio.RaiseMusic(50, 3000);
    InitTempleCursor();
    m_elements->plane.Hide(0);
    m_elements->banner.Hide(0);
    m_elements->balloon.Hide(0);
    if (GFX::TGameBase* host = GetScreenHost())
        host->GetSettings().Register("FlyingObjectsCounter", "0");
}

void S5_TempleSelection::InitTempleCursor()
{
    m_elements->cursor.SetText("TempleCursor " + std::to_string(0));
}

void S5_TempleSelection::OnEntered()
{
    StartFern();
    m_audio->StopSample("ticktock.ogg");
    const TProfileState& profile = Profile();
    switch (m_entryMode) {
    case kTempleVisit:
        StartTempleGlow();
        m_statue->ChooseExpression(false);
        StartPlayerPanel();
        LaunchFlyingObject();
        // The exchange clears the flag as it reads it, so the refusal is shown once and not again
        // when its own box closes.
        if (std::exchange(m_refusePlayOnReturn, false))
            RefusePlay();
        break;
    case kTempleFirstVisit:
        SetTempleState(0, kTempleCurrent, 3000);
        HideCaptionLines();
        m_templeClickEnabled = true;
        m_statue->ChooseExpression(profile.totalScore == 0);
        LaunchFlyingObject();
        // Coming back from a box on top shows the plain map.
        m_entryMode = kTempleVisit;
        break;
    case kTempleCompleted:
        // The mode is reset before the celebration starts: coming back from a box on top must not
        // celebrate a second time.
        m_entryMode = kTempleVisit;
        Celebrate();
        break;
    // The three losses share one dialog. The mode stays as it is until the player answers, since
    // the dialog takes its message from it.
    case kTempleLostTime:
    case kTempleLostGlue:
    case kTempleLostCursedTiles:
        OpenFailureDialog();
        break;
    default:
        break;
    }
}

// Queues the whole celebration, which begins only with Start. Counted from the tune, the temple is
// renovated after 6450 ms and the next one opens after 7650 ms.
void S5_TempleSelection::Celebrate()
{
    m_celebration.Clear();
    // The temple's tune starts on the music's beat.
    m_celebration.Wait([this] {
        // The wait is worked out when the step is reached, not when it is queued. A beat 350 ms
        // ahead gives 350; one already past gives 0.
        const GFX::TMyTime sync = m_audio->GetMusicSyncTime();
        const GFX::TMyTime now = GFX::TMyTime::Now();
        return sync > now ? int32_t(GFX::TMyTime::Minus(sync, now).ToMilliseconds()) : 0;
    });
    m_celebration.Do([this] {
        m_audio->PlaySample("templesolved.ogg", 100, 100, false);
        StartRenovationSparkles(CurrentTempleOf(Profile()) - 1);
    });
    m_celebration.Wait(kSparklesMilliseconds);
    m_celebration.Do([this] { RenovateCompletedTemple(); });
    m_celebration.Wait(kRenovationMilliseconds);
    m_celebration.Do([this] { OpenNextTemple(); });
    m_celebration.Start();
}

// The profile has already moved on to the next temple, so the completed one lies one below: with
// current temple 3, temple 2 is renovated and OpenNextTemple lights temple 3.
void S5_TempleSelection::RenovateCompletedTemple()
{
    SetTempleState(CurrentTempleOf(Profile()) - 1, kTempleRenovated, 1000);
}

// Starts the panel, the statue's expression and the flying object, which OnEntered leaves out when
// there is a celebration.
void S5_TempleSelection::OpenNextTemple()
{
    HideCaptionLines();
    StartPlayerPanel();
    SetTempleState(CurrentTempleOf(Profile()), kTempleCurrent, 3000);
    m_statue->ChooseExpression(false);
    LaunchFlyingObject();
    m_templeClickEnabled = true;
}

void S5_TempleSelection::OpenFailureDialog()
{
    auto box =
        std::make_shared<GFX::S503_ChoiceBox>(ScreenText("Oh no..."), ScreenText(FailureMessageOfMode(m_entryMode)),
                                              ScreenText("Try Again"), ScreenText("Replay Tutorial"), true);
    ChangeState(box);
    box->ConnectResultListener(
        this, [this](const TMyAnsiString& result, bool& close) { OnFailureChoice(std::string(result), close); });
}

void S5_TempleSelection::OnFailureChoice(const std::string& result, bool& closeWithFade)
{
    // Only the first button means another try; any other result takes the tutorial path below.
    if (result == "mr_choice1") {
        std::shared_ptr<TAbstractState> next = GetNextMenuState();
        // Nothing to go on to: the box closes onto the plain map, which then says why.
        m_entryMode = kTempleVisit;
        if (next == nullptr) {
            m_refusePlayOnReturn = true;
            return;
        }
        LeaveFor(next, true);
        closeWithFade = false;
        return;
    }
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    std::shared_ptr<TAbstractState> tutorial = launcher != nullptr ? launcher->CreateRealTutorial(0) : nullptr;
    // OnEntered has no case for this mode, so the failure dialog does not open again on the way
    // back.
    m_entryMode = kTempleBackFromTutorial;
    if (tutorial == nullptr)
        return;
    // The offer is counted only once a tutorial exists; without one the profile stays unchanged.
    if (TProfileState* profile = GetCurrentProfileState()) {
        profile->tutorialReOffers += 1;
        profile->AppendZeroTallies();
    }
    ChangeState(tutorial);
    closeWithFade = false;
    if (GFX::TCompositeBlitter* screen = GetScreen())
        screen->MarkObsolete();
}

// Play leaves with forGood false and keeps the map's screen unmarked, while "Try Again" passes
// true and marks it obsolete.
void S5_TempleSelection::LeaveFor(const std::shared_ptr<TAbstractState>& next, bool forGood)
{
    ChangeState(next);
    // The celebration under way ends with the screen.
    m_celebration.Stop();
    if (forGood)
        if (GFX::TCompositeBlitter* screen = GetScreen())
            screen->MarkObsolete();
}

void S5_TempleSelection::RefusePlay()
{
    // A damaged level is named; otherwise the quest has nothing more to play yet.
    if (std::shared_ptr<TAbstractState> box = MakeDamagedLevelBox()) {
        ChangeState(box);
        return;
    }
    ShowNotYetOpen();
}

void S5_TempleSelection::ShowNotYetOpen()
{
    ChangeState(std::make_shared<GFX::S500_MessageBox>(
        ScreenText("The expedition is not ready yet"),
        ScreenText("The temples are still being uncovered. Come back soon, <PLAYERNAME>!"), GFX::S500_MessageBox::kOk,
        true));
}

void S5_TempleSelection::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    const std::string command = tag;
    // The play button works whatever the click flag says, even during the celebration, which
    // LeaveFor then stops. Only the click on the temple depends on the flag.
    if (command == "play" || (command == "tempel-selection-click" && m_templeClickEnabled)) {
        std::shared_ptr<TAbstractState> next = GetNextMenuState();
        if (next == nullptr) {
            RefusePlay();
            return;
        }
        LeaveFor(next, false);
        return;
    }
    if (command == "menu")
        ChangeState(std::make_shared<S3_MainMenu>());
}

void S5_TempleSelection::StartPlayerPanel()
{
    GFX::TFontBlitter& label = *m_elements->shownPanelLabel;
    label.SetText(PanelScoreText(Profile(), PanelSources()));
    label.FadeInDelayed(kLabelFadeMilliseconds, 0);
    // The panel can be started again while the screen is up. The flag prevents a second
    // connection, and only the counter and the text begin anew.
    if (!m_panelConnected)
        if (GFX::TGameBase* host = GetScreenHost())
            host->ConnectSecondListener(this, [this] { OnPanelTick(); });
    m_panelConnected = true;
    m_panelCounter = kPanelStartCounter;
}

void S5_TempleSelection::OnPanelTick()
{
    const TProfileState& profile = Profile();
    const TPanelStep step = PanelTick(m_panelCounter, profile, IsTempleEndLevel(profile), PanelSources());
    // The counter moves on even when this tick changes nothing, or when the screen is gone.
    m_panelCounter = step.nextCounter;
    // The screen gone, there is no panel to change.
    if (!step.changes || GetScreen() == nullptr || !m_elements)
        return;
    // These are references to the element pointers themselves, so the swap at the end exchanges
    // the roles for the next tick. Plain copies would leave the same label waiting each time.
    GFX::TFontBlitter*& shown = m_elements->shownPanelLabel;
    GFX::TFontBlitter*& waiting = m_elements->waitingPanelLabel;
    // The text goes to the waiting label before it fades in; a step without text shows what that
    // label already holds.
    if (step.hasText)
        waiting->SetText(step.text);
    waiting->FadeInDelayed(kLabelFadeMilliseconds, 0);
    shown->FadeOutDelayed(kLabelFadeMilliseconds, 0);
    std::swap(shown, waiting);
}

void S5_TempleSelection::ShowCaptionLines(const std::string& first, const std::string& second, int32_t placement)
{
    for (const char* tag : {"firstline", "secondline"})
        if (GFX::TBlitter* old = GetBlitter(tag, false, true)) {
            // An old line is still there while it fades. Losing its tag at once keeps later
            // lookups from finding it instead of the new line, and it is disposed of when the fade
            // ends.
            old->FadeOutDelayed(kLabelFadeMilliseconds, 0);
            old->SetTag(std::string());
            old->DisposeAfter(kLabelFadeMilliseconds);
        }
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || !m_places)
        return;
    const std::array<GFX::TMyPoint, 2>& places =
        LowerPlacement(placement) ? m_places->lowerCaption : m_places->upperCaption;
    // A first line broken in two pushes the second down by the row it added.
    int32_t pushedDown = 0;
    const auto line = [&](const std::string& text, const GFX::TMyPoint& at, const char* tag) {
        const GFX::TMyPoint place(at.x, at.y + pushedDown);
        GFX::TFontBlitter* font =
            CreateCaptionLine(*screen, text, place, m_places->captionLeft, m_places->captionRight);
        font->SetTag(tag);
        font->SetAlpha(0.0f);
        font->FadeInDelayed(kCaptionFadeMilliseconds, 0);
        // Two rows with a height of 60 push the next line down by 60 * 1 / 2 = 30; a single row
        // pushes it by 0. The first line must therefore be made before the second.
        const auto rows = static_cast<int32_t>(std::count(font->GetText().begin(), font->GetText().end(), '\n')) + 1;
        pushedDown += font->GetCurrentRect().height * (rows - 1) / rows;
    };
    line(first, places[0], "firstline");
    if (!second.empty())
        line(second, places[1], "secondline");
}

GFX::TFontBlitter* S5_TempleSelection::CreateCaptionLine(GFX::TCompositeBlitter& screen, const std::string& text,
                                                         const GFX::TMyPoint& at, int32_t left, int32_t right)
{
    auto* font = new GFX::TFontBlitter(&screen, kCaptionDepth, "bigrio-glowing", text,
                                       std::make_unique<GFX::TStandingMotor>(at), GFX::THotspot::TopMiddle);
    // A text that is too wide but has no space to break at stays in one row and is only shifted.
    if (font->GetTextSize(text).x > right - left)
        if (const std::optional<std::pair<std::string, std::string>> rows = SplitEvenly(*font, text)) {
            font->ApplyText(rows->first);
            font->AppendLine(rows->second);
        }
    // A long line would reach past the map's edge or under the statue: it moves just as far as it must.
    font->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect rect = font->GetCurrentRect();
    int32_t shift = 0;
    // In a room from 40 to 600, a line at 300 that is 340 wide ends at 640, so it shifts by -40
    // and starts at 260.
    if (rect.origin.x + rect.width > right)
        shift = right - (rect.origin.x + rect.width);
    // Checked last, and with the shift included, so the left edge wins when a line is wider than
    // the whole room.
    if (rect.origin.x + shift < left)
        shift = left - rect.origin.x;
    if (shift != 0)
        font->SetPosition(GFX::TMyPoint(at.x + shift, at.y));
    return font;
}

// Lines that do not exist are skipped, so this can be called with no caption showing.
void S5_TempleSelection::HideCaptionLines()
{
    for (const char* tag : {"secondline", "firstline"})
        if (GFX::TBlitter* line = GetBlitter(tag, false, true))
            line->Hide(400);
}

void S5_TempleSelection::OnLeave(bool& /*keepScreen*/)
{
    m_celebration.Stop();
    m_statue.reset();
    ITempleAudio& audio = *m_audio;
    audio.SlideChannel(m_ambienceChannel, 0, -1, 3000);
    // The plane has a channel only if one was started for it, unlike the ambience.
    if (m_planeChannel != ITempleAudio::kNoChannel)
        audio.SlideChannel(m_planeChannel, 0, -1, 3000);
    for (const char* sample : {kGlowSound, "snore.ogg", "templesolved.ogg"})
        audio.FadeOutSample(sample, 1000);
    audio.ClearScheduledSamples();
    // Lets the next StartPlayerPanel connect its listener again.
    m_panelConnected = false;
}

} // namespace NoNo
