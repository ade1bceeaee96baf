/*
 * Shows the stored high scores and, when given an entry, works it into the table before the
 * player's eyes. BuildScreen fills the rows from the table as it stands before the entry;
 * OnEntered inserts the entry and queues the visible steps on m_entering. Those steps share
 * m_entry, m_place and m_elements, and their order matters: the rows must have slid away before
 * the last one is used again for the entry. A score of -1 counts as no entry, which leaves a plain
 * table.
 */
#include "game/screens/S71_ArcadeHighscores.h"

#include <algorithm>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/FontBlitter.h"
#include "game/particles/GemsParticles.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/PagesResources.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// Null without a host, so callers test the result before use.
TSoundPlayer* Sound()
{
    GFX::TGameBase* host = GetScreenHost();
    return host != nullptr ? host->GetSoundPlayer() : nullptr;
}

// A missing host counts as slow, which leaves out the fountain and its sounds.
bool IsSlowMachine()
{
    GFX::TGameBase* host = GetScreenHost();
    return host == nullptr || host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow;
}

// The fountain's gems come with the pages' pictures; without them there is no fountain.
bool HasGemFrames()
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    if (resources == nullptr)
        return false;
    for (const char* name : {"gem1", "gem11", "gem21"})
        if (!resources->HasResource(name))
            return false;
    return true;
}

void StartGemSound(const char* name)
{
    if (TSoundPlayer* sound = Sound()) {
        const TSoundPlayer::Channel channel = sound->StartSample(name, 100, 0, true);
        sound->SlideChannel(channel, 60, -1, 3000);
    }
}

// Gives a row's three cells as one list, so that sliding and showing treat them alike.
std::array<GFX::TBlitter*, 3> Cells(const THighScoreElements::TRow& row)
{
    return {row.name, row.score, row.stage};
}

} // namespace

S71_ArcadeHighscores::S71_ArcadeHighscores() : TJungleScreenBase("s71_highscores") {}

S71_ArcadeHighscores::S71_ArcadeHighscores(THighScore entry)
    : TJungleScreenBase("s71_highscores"), m_entry(std::move(entry))
{
}

// The comparison is strict, so a tie with the lowest row does not place. With rows of 500, 300 and
// 100, a score of 100 gives false and 101 gives true. An empty table gives false as well.
bool S71_ArcadeHighscores::WouldBePlaced(const std::vector<THighScore>& table, int32_t score)
{
    return std::any_of(table.begin(), table.end(), [&](const THighScore& row) { return row.score < score; });
}

// Place 1 gives 10 x 0.1 = 1.0, place 4 gives 0.7 and place 10 gives 0.1; a place of 11 would give
// 0.
float S71_ArcadeHighscores::FountainRateFactor(int32_t place)
{
    return float(11 - place) * 0.1f;
}

void S71_ArcadeHighscores::BuildScreen()
{
    EnsurePagesResources();
    TJungleScreenBase::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    if (TSoundPlayer* sound = Sound())
        sound->SlideChannel(sound->GetMusicChannel(), 50, -1, 3000);
    m_elements = THighScoreElements::From(*GetScreen());
    m_elements.marker->Hide(0);
    TGameProgress* progress = GetProgress();
    const std::vector<THighScore> table = progress != nullptr ? progress->GetHighScores() : std::vector<THighScore>();
    // The separate score line is for an entry that misses the table. One that will be placed gets
    // its own row later, and without an entry there is nothing to tell, so the line is hidden in
    // both cases.
    if (m_entry.score != -1 && !WouldBePlaced(table, m_entry.score))
        m_elements.ownScore->SetText(GFX::TranslateText("Your Score: ") + " " + std::to_string(m_entry.score));
    else
        m_elements.ownScore->Hide(0);
    for (int32_t row = 0; row < int32_t(kHighScoreRows); ++row) {
        if (progress == nullptr)
            break;
        const THighScore entry = progress->GetHighScore(uint32_t(row));
        // A score of 0 counts as an unused place: its row keeps the texts it was built with.
        if (entry.score == 0)
            continue;
        const THighScoreElements::TRow& shown = m_elements.rows[std::size_t(row)];
        shown.score->SetText(std::to_string(entry.score));
        shown.name->SetText(entry.name);
        shown.stage->SetText(std::to_string(entry.stage));
    }
}

void S71_ArcadeHighscores::OnEntered()
{
    TJungleScreenBase::OnEntered();
    TGameProgress* progress = GetProgress();
    if (GetScreen() == nullptr || progress == nullptr || m_entry.score == -1)
        return;
    // Inserting here rather than in BuildScreen leaves the old table on display, so that its rows
    // can be seen making room. The result counts from 1, and 0 means the entry found no place.
    m_place = progress->InsertHighScore(m_entry);
    if (m_place == 0)
        return;
    const bool fountain = !IsSlowMachine() && HasGemFrames();
    if (fountain)
        StartFountain(m_place);
    GFX::TBlitter* marker = m_elements.marker;
    // Places count from 1 and rows from 0, so place 3 is rows[2].
    GFX::TBlitter* name = m_elements.rows[std::size_t(m_place - 1)].name;
    // The marker is set level with the middle of the name: a rectangle at y 200 with height 20
    // gives 210, which is then converted to the coordinates of the marker's parent. Only y is
    // used; the 0 is a filler, as the marker keeps its own x.
    const GFX::TMyRect nameRect = name->GetCurrentRect();
    const GFX::TMyPoint nameCentre =
        marker->GetParent()->GlobalToLocalPoint(GFX::TMyPoint(0, nameRect.origin.y + nameRect.height / 2));
    marker->SetPosition(GFX::TMyPoint(marker->GetPosition().x, nameCentre.y));
    marker->Show(0);
    // Counted from the start, the rows slide at 1000 ms and the entry appears at 1700 ms, where
    // the first sound also starts; the others follow at 2000 and 2300 ms. The wait of 700 matches
    // the length of the slide, so the last row is at rest when it is filled anew.
    m_entering.Clear();
    m_entering.Wait(1000);
    m_entering.Do([this] { SlideRowsAway(m_place); });
    m_entering.Wait(700);
    m_entering.Do([this] { ShowEntryInLastRow(); });
    if (!IsSlowMachine())
        // The fountain's three sounds come in one after the other.
        for (const char* name : kGemSounds) {
            m_entering.Do([name] { StartGemSound(name); });
            m_entering.Wait(300);
        }
    // A click on the table's buttons meanwhile leaves it; the rest of the entry is not shown then.
    m_entering.StopWhen([this] { return GetScreen() == nullptr || GetScreen()->IsObsolete(); });
    m_entering.Start();
}

// Adds three particle blitters to "jewels", one for each gem layer, with emitters as wide as its
// surface. The place sets the strength through the shared tuning, so place 3 emits at 0.8, and the
// rate animation runs for ten seconds from now. Without the composite or its surface there is no
// fountain, and the rest of the entry goes on.
void S71_ArcadeHighscores::StartFountain(int32_t place)
{
    GFX::TCompositeBlitter* jewels = GetCompositeBlitter("jewels");
    if (jewels == nullptr || jewels->GetSurface() == nullptr)
        return;
    const GameParticles::TKindTuning tuning{.emission = FountainRateFactor(place), .gravity = 1.0f};
    const int32_t width = jewels->GetSurface()->GetWidth();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    std::shared_ptr<GFX::TAbstractParticleLayer> layers[3];
    {
        auto first = std::make_shared<GemsParticles::GemParticleLayer>(tuning);
        first->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(width, 180.0f, 0.0f));
        layers[0] = first;
        auto second = std::make_shared<GemsParticles::GemParticle2Layer>(tuning);
        second->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(width, 180.0f, 0.0f));
        layers[1] = second;
        auto third = std::make_shared<GemsParticles::GemParticle3Layer>(tuning);
        third->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(width, 180.0f, 0.0f));
        layers[2] = third;
    }
    for (int32_t i = 0; i < 3; ++i) {
        auto* blitter =
            new GFX::TParticleBlitter(jewels, 5 + i, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, -100)));
        blitter->SetEmissionRateAnimation(
            1.0f, 0.0f, 0.0f,
            std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 10000),
                                                 GFX::TEaseInOutTIF::kEaseIn, 0, 0));
        blitter->AddLayer(layers[i]);
        if (i == 0) {
            blitter->SetDirection(180);
            blitter->SetSpread(0);
        }
    }
}

// Begins with the row at the entry's own place, since its old holder has to make room too: place 3
// moves rows[2] and all below it. Each cell goes down by one scaled row step in 700 ms, while its
// fade is over after 300 ms. Cells above the place are not touched.
void S71_ArcadeHighscores::SlideRowsAway(int32_t place)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const int32_t step = Scaled(kRowStep);
    for (int32_t row = place - 1; row < int32_t(kHighScoreRows); ++row)
        for (GFX::TBlitter* element : Cells(m_elements.rows[std::size_t(row)])) {
            const GFX::TMyPoint from = element->GetPosition();
            element->AddMotor(std::make_unique<GFX::TStraightMotor>(
                from, GFX::TMyPoint(from.x, from.y + step),
                std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 700),
                                                     GFX::TEaseInOutTIF::kEaseInOut, 0, 0)));
            element->SetAlphaFader(
                std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 300), 1, 0));
        }
}

// Uses the last row's blitters for the entry, whatever its place, because SlideRowsAway has
// cleared that row in every case. The cells move up to the marker's row and take the entry's
// texts.
void S71_ArcadeHighscores::ShowEntryInLastRow()
{
    const int32_t last = int32_t(kHighScoreRows) - 1;
    const THighScoreElements::TRow& row = m_elements.rows[std::size_t(last)];
    row.name->SetText(m_entry.name);
    row.stage->SetText(std::to_string(m_entry.stage));
    row.score->SetText(std::to_string(m_entry.score));
    // The marker stands at the middle of the name, so the cells go higher by the scaled offset: at
    // a scale of 1, a marker at 210 puts them at 200. Each cell keeps its own x.
    const int32_t y = m_elements.marker->GetPosition().y - Scaled(kNameOffset);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (GFX::TBlitter* element : Cells(row)) {
        element->AddMotor(std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(element->GetPosition().x, y)));
        element->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 500), 0, 0));
    }
}

void S71_ArcadeHighscores::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    if (GetScreen() == nullptr)
        return;
    std::shared_ptr<TAbstractState> next;
    if (tag == "mr_newgame")
        next = MakeLevelFile("arcade.lv");
    if (tag == "mr_mainmenu")
        next = std::make_shared<S3_MainMenu>();
    // Reached with a tag not handled above or when no level state could be made.
    // MakeDamagedLevelBox decides whether there is something to report, and the table stays in use
    // either way.
    if (!next) {
        if (std::shared_ptr<TAbstractState> box = MakeDamagedLevelBox())
            ChangeState(box);
        return;
    }
    ChangeState(next);
    // The mark is also what the stop condition of m_entering looks for, so steps still waiting are
    // dropped once a way out is taken.
    GetScreen()->MarkObsolete();
}

void S71_ArcadeHighscores::OnLeave(bool& keepScreen)
{
    TJungleScreenBase::OnLeave(keepScreen);
    // The steps hold this state and work on its blitters, so none may run after it is left.
    m_entering.Stop();
    if (TSoundPlayer* sound = Sound())
        for (const char* name : kGemSounds)
            sound->FadeOutSample(name, 3000);
}

} // namespace NoNo
