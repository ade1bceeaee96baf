/*
 * Runs the statue's moods for one map screen by turning a mood chosen by the rules into a state
 * object and starting it in a state manager. The constructor takes the stored visit count into the
 * current run and loads the sayings; ChooseExpression then gathers counters, calendar and random
 * source for the choice. Later changes of mood come from the states themselves.
 */
#include "game/screens/StatueController.h"

#include <cstdlib>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StateManager.h"
#include "engine/host/GameBase.h"
#include "game/model/GameRun.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueCalendar.h"
#include "game/screens/StatueExpressionBase.h"
#include "game/screens/StatueHappyState.h"
#include "game/screens/StatueHungryState.h"
#include "game/screens/StatueMouseStareState.h"
#include "game/screens/StatueRules.h"
#include "game/screens/StatueSleepingState.h"

namespace NoNo {
namespace {

std::string DataFolder()
{
    GFX::TGameBase* game = GetScreenHost();
    std::string folder = game != nullptr ? game->GetDataPath() : std::string();
    // The sayings file name is appended directly, so a non-empty folder must end in a slash; an
    // empty one gives a relative path.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::shared_ptr<TAbstractState> MakeState(GFX::TMenuStateBase& host, ITempleAudio& audio,
                                          const TStatueElements& elements, const TStatueExpression& expression)
{
    // Sayings are shown as the file holds them; other texts are catalog ids and go through
    // ScreenText first.
    const std::string text = expression.fromSayings ? expression.text : ScreenText(expression.text);
    switch (expression.mood) {
    case TStatueMood::Happy:
        return std::make_shared<TStatueHappyState>(host, audio, elements, text);
    case TStatueMood::Hungry:
        return std::make_shared<TStatueHungryState>(host, audio, elements, text);
    case TStatueMood::Sleeping:
        return std::make_shared<TStatueSleepingState>(host, audio, elements, text);
    case TStatueMood::Staring:
        break;
    }
    return std::make_shared<TStatueMouseStareState>(host, audio, elements, text, expression.frown);
}

} // namespace

// Host, audio and calendar are kept as plain pointers, so they must outlive the controller.
TStatueController::TStatueController(GFX::TMenuStateBase& host, const TStatueElements& elements, ITempleAudio& audio,
                                     IStatueCalendar& calendar)
    : m_states(std::make_unique<TSimpleStateManager>()), m_host(&host), m_audio(&audio), m_calendar(&calendar),
      m_elements(elements)
{
    if (GFX::TGameBase* game = GetScreenHost()) {
        // Registered first so that Get has the default "0" to read on a first start.
        game->GetSettings().Register(kTimesShownSetting, "0");
        CurrentGameRun().statueTimesShown = int32_t(std::atoi(game->GetSettings().Get(kTimesShownSetting).c_str()));
    }
    m_sayings = LoadStatueSayings(DataFolder(), GetLanguageCode());
}

TStatueController::~TStatueController()
{
    // The state outlives its manager until the frame tick collects it; it must not act on the
    // screen that goes with this controller.
    if (auto* current = dynamic_cast<GFX::TTrackableListener*>(m_states->GetCurrentState().get()))
        current->DisconnectAll(false);
    m_states->ClearStates();
}

std::shared_ptr<TAbstractState> TStatueController::GetCurrentState() const
{
    return m_states->GetCurrentState();
}

int32_t TStatueController::GetTimesShownCount()
{
    return CurrentGameRun().statueTimesShown;
}

int32_t TStatueController::GetDateCheckCount()
{
    return CurrentGameRun().statueDateChecks;
}

void TStatueController::ChooseExpression(bool introduce)
{
    // Raises the stored setting but not the run's count, so the choice below still sees the visits
    // before this one: with a count of 3, 4 is stored and 3 is used.
    if (GFX::TGameBase* game = GetScreenHost())
        game->GetSettings().Set(kTimesShownSetting, std::to_string(CurrentGameRun().statueTimesShown + 1));
    TProfileState* profile = GetCurrentProfileState();
    TStatueChoiceInputs inputs;
    inputs.introduce = introduce;
    inputs.timesShown = CurrentGameRun().statueTimesShown;
    // Passed as pointers because the choice raises these counters in place; without a profile the
    // index is null and no saying is picked.
    inputs.dateChecks = &CurrentGameRun().statueDateChecks;
    inputs.sayingIndex = profile != nullptr ? &profile->statueSayingCounter : nullptr;
    inputs.sayings = &m_sayings;
    inputs.today = [calendar = m_calendar] { return calendar->Today(); };
    inputs.nextRandom = [] {
        GFX::TRandomizer* random = GFX::TRandomizer::GetSingleton();
        // Without a randomizer, 2 avoids the special draws 0 and 1 and so leads on to the sayings.
        return random != nullptr ? random->GetNext() : 2;
    };
    inputs.languageCode = GetLanguageCode();
    m_states->Start(MakeState(*m_host, *m_audio, m_elements, ChooseStatueExpression(inputs)));
}

} // namespace NoNo
