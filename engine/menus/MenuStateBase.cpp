/*
 * Carries a menu screen through its life. OnEnter builds the screen through the screen factory,
 * shows it by a transition or, for a modal box, by a fade, and only then connects widgets and keys
 * to the virtual handlers. OnExit pushes the screen one layer back when a box is to lie over it,
 * otherwise removes it, and cuts the connections either way. Derived states hook in through empty
 * virtual methods called at fixed points of this course. m_screen may be null, for instance after
 * a script error, and the steps in between allow for that.
 */
#include "engine/menus/MenuStateBase.h"

#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/host/GameBase.h"
#include "engine/host/PlayTransition.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"

namespace GFX {

namespace {

// True while the host runs normally; during shut-down the blitter tree goes as a whole, so the
// states leave their screens alone.
bool HostIsRunning(const TGameBase* host)
{
    // A missing host counts as not running, so callers may use the host without a further null
    // test once this is true.
    return host != nullptr && !host->IsQuitRequested();
}

// Sets the default transition's mode for the lifetime of the scope (when a transition exists).
class TransitionModeScope
{
public:
    // When inactive, or without a default transition, the pointer stays null and the whole scope
    // does nothing.
    TransitionModeScope(bool active, int32_t mode) : m_transition(active ? GetDefaultTransition() : nullptr)
    {
        if (m_transition) {
            m_saved = m_transition->GetMode();
            m_transition->SetMode(mode);
        }
    }
    ~TransitionModeScope()
    {
        // Restores the mode on every way out, also when playing the transition throws.
        if (m_transition)
            m_transition->SetMode(m_saved);
    }
    // A copy would restore the saved mode a second time, so copying is ruled out.
    TransitionModeScope(const TransitionModeScope&) = delete;
    TransitionModeScope& operator=(const TransitionModeScope&) = delete;

private:
    // Shared ownership keeps the transition alive until its mode is restored, even if the default
    // is replaced meanwhile.
    std::shared_ptr<TAbstractTransition> m_transition;
    int32_t m_saved = 0;
};

} // namespace

TGameBase* GetMenuHost()
{
    // Can be null; the callers here test for it.
    return TSDLGameBase::GetSingleton();
}

TMenuStateBase::TMenuStateBase(std::string screenName) : m_screenName(std::move(screenName)) {}

TMenuStateBase::~TMenuStateBase()
{
    // The timers' ticks lead here; cut them before the timers and the state go.
    DisconnectAll(false);
    m_timers.clear();
}

// The empty handlers from here on are connected for every screen by ConnectEvents and
// ConnectWidgetsOf, so a derived state overrides just those it wants to react to.
void TMenuStateBase::OnCommand(const TUserInteractionEvent& /*event*/, const TMyAnsiString& /*tag*/) {}

void TMenuStateBase::OnCheckBoxToggled(bool /*state*/, const TMyAnsiString& /*tag*/) {}

void TMenuStateBase::OnSliderChanged(const TMyAnsiString& /*tag*/, int /*value*/) {}

void TMenuStateBase::OnKeyDown(TKeyEvent& /*event*/) {}

void TMenuStateBase::OnKeyUp(TKeyEvent& /*event*/) {}

void TMenuStateBase::OnChar(TKeyEvent& /*event*/) {}

void TMenuStateBase::ConnectCallbacks() {}

void TMenuStateBase::OnTimer(const TMyTime& /*time*/, int /*timerId*/)
{
    // Unlike the other handlers this one has no harmless default: a state that calls AddTimer must
    // override OnTimer, or the first tick throws.
    throw TFatalException("Implement Timer Event Handler!");
}

bool TMenuStateBase::FadesOutOnExit() const
{
    // By default OnExit takes the screen away without running fade frames.
    return false;
}

void TMenuStateBase::OnScreenBuilt() {}

// Called by OnExit before it decides about the screen. The flag comes in as true when the next
// state is modal, and an override may change it either way.
void TMenuStateBase::OnLeave(bool& /*keepScreen*/) {}

void TMenuStateBase::SaveSuspendedGame() {}

// The last step of OnEnter, when widgets and keys are already connected.
void TMenuStateBase::OnEntered() {}

void TMenuStateBase::RemoveScreen()
{
    // Needs a screen: callers test m_screen first. A screen without a parent is merely forgotten.
    if (TCompositeBlitter* parent = m_screen->GetParent())
        parent->RemoveChild(m_screen);
    m_screen = nullptr;
}

void TMenuStateBase::BuildScreen()
{
    TGameBase* const host = GetMenuHost();
    // Every entry builds the screen anew, also when a box on top of it closes.
    if (HostIsRunning(host) && m_screen != nullptr)
        RemoveScreen();

    if (m_screen == nullptr) {
        TScreenFactory* const factory = TScreenFactory::GetSingleton();
        // Without a host there is no root either, so both cases end in the exception below.
        TBlitManager* const root = host != nullptr ? host->GetBlitManager() : nullptr;
        if (factory == nullptr || root == nullptr)
            throw TFatalException("screen " + m_screenName + " cannot be built: no screen factory or blitter tree");
        // The depth is read at this moment, so a state entered below a complex state gets the
        // layer that state has set.
        m_screen = factory->CreateScreen(m_screenName, *root, GetScreenDepth(), m_modal, true);
    }
    // A script error was shown by the factory; the state goes on without a screen.
    if (m_screen == nullptr)
        return;

    if (m_modal) {
        // Brings the box up to the present time before its rect is measured for centring.
        m_screen->AdvanceTo(TMyTime::Now(), false);
        const TMyRect rect = m_screen->GetCurrentRect();
        if (const TBlitSurface* surface = m_screen->GetSurface()) {
            // Centres the visible content: the rect's own origin is subtracted because the content
            // need not start at 0. On an 800 × 600 surface, a 300 × 200 rect with origin (10, 20)
            // gives the position (240, 180).
            m_screen->SetPosition(TMyPoint(surface->GetWidth() / 2 - rect.width / 2 - rect.origin.x,
                                           surface->GetHeight() / 2 - rect.height / 2 - rect.origin.y));
        }
    }

    // A screen with children gets mode 2 unless a mode was set before; an empty one stays at 0 and
    // plays no transition. The choice is stored and holds for later entries too.
    if (m_transitionMode == 0 && m_screen->GetChildCount() > 0)
        m_transitionMode = 2;
    if (m_transitionMode != 0)
        PrepareTransition();

    m_screenParent = m_screen->GetParent();
}

void TMenuStateBase::PrepareTransition()
{
    const std::shared_ptr<TAbstractTransition> transition = GetDefaultTransition();
    if (!transition || transition->GetSurface() == nullptr)
        return;
    TBlitSurface& surface = *transition->GetSurface();
    // Both modes swap the buffers; mode 1 also restores the surface from its back buffer. This
    // happens while the screen is being built, before ShowScreenFirstTime plays the transition.
    surface.SwapBuffers();
    if (m_transitionMode == 1)
        surface.RestoreFromBackBuffer();
}

void TMenuStateBase::ShowScreenFirstTime()
{
    // A box appears by its own fade; the transition would play over the whole screen.
    const TransitionModeScope mode(m_modal, 0);
    // Plays at most once per entry: the flag is set below whether or not anything played, and
    // LeaveConnections clears it on exit.
    if (!m_transitionShown && m_transitionMode != 0)
        PlayTransition(GetDefaultTransition());
    m_transitionShown = true;
}

void TMenuStateBase::OnEnter()
{
    TGameBase* const host = GetMenuHost();
    // Both are noted before BuildScreen, which may remove the old screen. The old pointer is used
    // for comparison alone and must not be dereferenced afterwards.
    const bool hadScreen = m_screen != nullptr;
    const TCompositeBlitter* const previousScreen = m_screen;
    BuildScreen();

    bool fadedIn = false;
    // Fades in a box only when it is new. A box that was kept behind another one still has its
    // screen here and comes back without the fade.
    if (m_modal && !hadScreen && m_screen != nullptr) {
        m_screen->FadeInDelayed(kModalFadeMilliseconds, 0);
        m_transitionShown = true;
        if (host != nullptr) {
            host->DoFrame(true, false, false);
            // Runs the frames of the fade right here, so OnEnter goes on only after the fade time.
            host->RunFramesFor(kModalFadeMilliseconds, false);
        }
        fadedIn = true;
    }

    // Comes before the transition of an ordinary screen, so an override can still fill in widgets
    // before it plays. A new modal box has already been faded in by now.
    OnScreenBuilt();

    // Skipped when there is nothing new to show: the old screen was left in place, or there was no
    // screen before and none could be built.
    if (!fadedIn && m_screen != previousScreen)
        ShowScreenFirstTime();
    if (host != nullptr) {
        if (m_transitionMode != 0)
            host->DoFrame(false, false, true);
        // Clicks made while the screen was built and faded in belong to no screen: drop them.
        host->PumpEventsWithoutDispatch();
    }
    // Connected last, so no handler of this state runs during the fade or for the events just
    // dropped.
    ConnectEvents();
    OnEntered();
}

void TMenuStateBase::OnExit(TMenuStateBase* next)
{
    TGameBase* const host = GetMenuHost();
    // A modal successor needs this screen as its background, so the screen is kept by default
    // then.
    bool keepScreen = next != nullptr && next->IsModal();
    OnLeave(keepScreen);

    if (m_screen != nullptr && keepScreen) {
        // A greater depth lies further back, which leaves the front layer to the box. The shift
        // does not add up, because the next entry builds the screen anew at the current depth.
        m_screen->SetDepth(m_screen->GetDepth() + 1);
    } else if (m_screen != nullptr && HostIsRunning(host)) {
        // At shut-down the host is being torn down around its states: no frames run then, and the
        // blitter tree goes as a whole.
        if (FadesOutOnExit()) {
            m_screen->FadeOutDelayed(kModalFadeMilliseconds, 0);
            // The fade has to run before RemoveScreen, while there is still something to draw.
            host->RunFramesFor(kModalFadeMilliseconds, false);
        }
        RemoveScreen();
    }
    // Done for a kept screen too: it remains visible behind the box but no longer reacts.
    LeaveConnections();
}

void TMenuStateBase::LeaveConnections()
{
    DisconnectAll(true);
    // Lets the next entry play its transition again.
    m_transitionShown = false;
}

void TMenuStateBase::ConnectEvents()
{
    m_connecting = false;
    ConnectWidgets();
    // Follows the widgets, so a derived state adds its own connections to a screen that is already
    // wired.
    ConnectCallbacks();
    if (TGameBase* host = GetMenuHost()) {
        // The lambdas call virtual methods, so the overrides of the derived state are reached.
        // Without a host the widgets alone are connected.
        host->ConnectKeyListener(
            this, [this](TKeyEvent& event) { OnKeyDown(event); }, KeyPressed);
        host->ConnectKeyListener(
            this, [this](TKeyEvent& event) { OnKeyUp(event); }, KeyReleased);
        host->ConnectKeyListener(
            this, [this](TKeyEvent& event) { OnChar(event); }, CharacterTyped);
    }
    m_connecting = true;
}

void TMenuStateBase::ConnectWidgets()
{
    if (m_screen != nullptr)
        ConnectWidgetsOf(*m_screen);
}

void TMenuStateBase::ConnectWidgetsOf(TCompositeBlitter& composite)
{
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index) {
        TBlitter* const child = composite.GetChild(index);
        // The first matching type wins. The test for a composite further down stands apart from
        // this chain, so a widget that is itself a composite is both connected and searched.
        if (auto* button = dynamic_cast<TIconButtonBlitter*>(child)) {
            button->ConnectClicked(
                this, [this](const TUserInteractionEvent& event, const TMyAnsiString& tag) { OnCommand(event, tag); });
        } else if (auto* slider = dynamic_cast<TSliderBlitter*>(child)) {
            slider->ConnectValueChanged(this,
                                        [this](const TMyAnsiString& tag, int value) { OnSliderChanged(tag, value); });
        } else if (auto* box = dynamic_cast<TCheckBoxBlitter*>(child)) {
            box->ConnectToggled(this, [this](bool state, const TMyAnsiString& tag) { OnCheckBoxToggled(state, tag); });
        }
        // Caption buttons hold their icon button, groups hold whole rows of widgets.
        if (auto* nested = dynamic_cast<TCompositeBlitter*>(child))
            ConnectWidgetsOf(*nested);
    }
}

TBlitter* TMenuStateBase::GetBlitter(const std::string& tag, bool searchWholeTree, bool optional)
{
    // Without a screen the answer is null and nothing is reported, even for a tag that is not
    // optional.
    if (m_screen == nullptr)
        return nullptr;
    TCompositeBlitter* root = m_screen;
    if (searchWholeTree) {
        // If the root of the tree is not a composite, the search falls back to this state's own
        // screen.
        if (auto* treeRoot = dynamic_cast<TCompositeBlitter*>(m_screen->GetRoot()))
            root = treeRoot;
    }
    TBlitter* const found = root->FindByTag(tag);
    if (found == nullptr && !optional)
        ReportMissingBlitter(tag, m_screenName);
    return found;
}

TFontBlitter* TMenuStateBase::GetFontBlitter(const std::string& tag, bool searchWholeTree)
{
    // This getter and the ones after it only fix the type; the search itself is left to
    // GetTypedBlitter.
    return GetTypedBlitter<TFontBlitter>(tag, searchWholeTree);
}

TLCDBlitter* TMenuStateBase::GetLCDBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TLCDBlitter>(tag, searchWholeTree);
}

TDIBBlitter* TMenuStateBase::GetDIBBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TDIBBlitter>(tag, searchWholeTree);
}

TIconButtonBlitter* TMenuStateBase::GetIconButtonBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TIconButtonBlitter>(tag, searchWholeTree);
}

TTextAndIconButtonBlitter* TMenuStateBase::GetTextAndIconButtonBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TTextAndIconButtonBlitter>(tag, searchWholeTree);
}

TSliderBlitter* TMenuStateBase::GetSliderBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TSliderBlitter>(tag, searchWholeTree);
}

TCheckBoxBlitter* TMenuStateBase::GetCheckBoxBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TCheckBoxBlitter>(tag, searchWholeTree);
}

TCompositeBlitter* TMenuStateBase::GetCompositeBlitter(const std::string& tag, bool searchWholeTree)
{
    return GetTypedBlitter<TCompositeBlitter>(tag, searchWholeTree);
}

std::shared_ptr<TTimer> TMenuStateBase::AddTimer(int timerId, const TMyTime& period, bool catchUp)
{
    TGameBase* const host = GetMenuHost();
    TTimer::TFrameRequest frameRequest;
    // Gives the timer a way to ask the host for a frame by a given time. Without a host the
    // function stays empty, and the timer gets a null frame signal.
    if (host != nullptr)
        frameRequest = [host](const TMyTime& time) { host->RequestFrameBy(time); };
    auto timer = std::make_shared<TTimer>(host != nullptr ? host->GetFrameSignal() : std::shared_ptr<TSignal0>(),
                                          period, timerId, catchUp, std::move(frameRequest));
    timer->GetTickSignal()->Connect(this, this, &TMenuStateBase::OnTimer);
    // The state shares ownership, so the timer lives on when the caller drops the returned
    // pointer.
    m_timers.push_back(timer);
    return timer;
}

std::shared_ptr<TTimer> TMenuStateBase::FindTimer(int timerId) const
{
    // The ids are not checked when a timer is added; with duplicates the one added first is found.
    for (const std::shared_ptr<TTimer>& timer : m_timers) {
        if (timer->GetId() == timerId)
            return timer;
    }
    return nullptr;
}

TCompositeBlitter* GetCurrentScreen(TGameBase& host)
{
    const std::shared_ptr<TAbstractState> current = host.GetStateManager().GetCurrentState();
    auto* menuState = dynamic_cast<TMenuStateBase*>(current.get());
    // Also reached when there is no current state, since casting a null pointer gives null. A menu
    // state without a screen does not throw but returns null.
    if (menuState == nullptr)
        throw TFatalException("the current state has no screen: it is not a menu state");
    return menuState->GetScreen();
}

void SaveSuspendedGameOfCurrentState(TGameBase& host)
{
    const std::shared_ptr<TAbstractState> current = host.GetStateManager().GetCurrentState();
    // Unlike GetCurrentScreen, this passes silently over a state that is not a menu state.
    if (auto* menuState = dynamic_cast<TMenuStateBase*>(current.get()))
        menuState->SaveSuspendedGame();
}

} // namespace GFX
