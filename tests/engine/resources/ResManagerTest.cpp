/*
 * Exercises TResManager and its memory budget: look-up through aliases, locking, replacement,
 * eviction, script-wide destruction and borrowed resources. Probe resources with a chosen byte
 * size stand in for pictures and write their unloads and deletions to a TJournal, so a test can
 * compare the order of events with the loaded byte count that the budget reports. The fixture
 * supplies a journal and a manager whose budget is far above the small probe sizes; tests about
 * eviction lower it with SetBudget. The manager, the resource time stamp and the pixel allocator
 * are reachable globally, so tests scope or reset them to keep one case from leaking into the
 * next.
 */
#include "engine/resources/ResManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Randomizer.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResourceManagerLink.h"
#include "tests/support/RecordedMessageBoxes.h"

using GFX::TResManager;
using GFX::TVisResource;

namespace {

// The 64-bit type matters for the larger memory sizes below: 16384 * kMB is 2^34, which would wrap
// to 0 in 32 bits.
constexpr uint64_t kMB = 1048576;

// What happened to the probe resources, in order.
struct TJournal
{
    // Holds real transitions from loaded to unloaded; a repeated Unload adds no second entry.
    std::vector<std::string> unloads;
    std::vector<std::string> deletions;
};

// A resource of a given size that tells the journal when it is unloaded or deleted.
class TProbeResource : public TVisResource
{
public:
    // The journal is kept by reference and written to from the destructor, so it has to outlive
    // the probe and therefore also a manager that owns the probe.
    TProbeResource(uint32_t bytes, TJournal& journal, std::string script = "test.krc")
        : m_bytes(bytes), m_journal(journal)
    {
        SetScriptName(script);
    }
    // The base part still exists while this body runs, so GetName can still give the name under
    // which the probe was registered.
    ~TProbeResource() override { m_journal.deletions.push_back(GetName()); }

    void Unload() override
    {
        // The state has to be tested before the base class changes it. A resource that was not
        // loaded leaves no entry, which is why tests can find a name among the deletions but not
        // among the unloads.
        if (!IsUnloaded())
            m_journal.unloads.push_back(GetName());
        TVisResource::Unload();
    }
    uint32_t MemorySize() const override { return m_bytes; }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t) const override { return GetName(); }

private:
    uint32_t m_bytes;
    TJournal& m_journal;
};

class ResManagerTest : public ::testing::Test
{
protected:
    // 1 GB with 600 MB available: the 140 MB budget, so nothing is evicted unless a test wants it.
    ResManagerTest() : manager(1024 * kMB, 600 * kMB) {}

    // Registers a probe resource and returns it (the manager owns it).
    TProbeResource& Add(const std::string& name, uint32_t bytes, bool load, const std::string& script = "test.krc")
    {
        // The reference is taken before the move because the unique_ptr is empty afterwards. The
        // object itself stays where it is, so the reference holds for as long as the manager keeps
        // the probe, even once it is unlinked.
        auto resource = std::make_unique<TProbeResource>(bytes, journal, script);
        TProbeResource& added = *resource;
        manager.InsertResource(name, std::move(resource), load);
        return added;
    }

    // Declared before the manager so that it is destroyed after it: probes deleted by the
    // manager's destructor still write here.
    TJournal journal;
    TResManager manager;
};

TEST(ResManagerBudgetTest, BudgetFollowsThePhysicalMemory)
{
    // All three figures are in bytes; the rows use kMB so that they read as megabytes.
    struct Case
    {
        uint64_t total;
        uint64_t available;
        uint64_t budget;
    };
    // The rows fit half of the available memory, clamped to limits that depend on the total. With
    // 128 MB in total, 100 available gives 50, 30 gives the floor of 22 and 200 gives the ceiling
    // of 70. The floor rises to 40 at exactly 135 MB and to 64 just above 500 MB, hence the rows
    // one byte to either side of a boundary. The ceilings seen here are 70, 128 and 140.
    const Case cases[] = {
        {128 * kMB, 100 * kMB, 50 * kMB},   {128 * kMB, 30 * kMB, 22 * kMB},   {128 * kMB, 200 * kMB, 70 * kMB},
        {1024 * kMB, 600 * kMB, 140 * kMB}, {256 * kMB, 200 * kMB, 100 * kMB}, {256 * kMB, 20 * kMB, 40 * kMB},
        {256 * kMB, 400 * kMB, 128 * kMB},  {135 * kMB, 10 * kMB, 40 * kMB},   {135 * kMB - 1, 10 * kMB, 22 * kMB},
        {500 * kMB, 0, 40 * kMB},           {500 * kMB + 1, 0, 64 * kMB},      {16384 * kMB, 12000 * kMB, 140 * kMB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFX::TResourceMemoryBudget::BudgetForMemory(c.total, c.available), c.budget)
            << c.total << " / " << c.available;
    }

    // The constructor has to pass its two figures on to the same rule, so 200 MB available gives
    // 100 MB. While the manager lives, it is also the one the service link returns.
    const TResManager manager(256 * kMB, 200 * kMB);
    EXPECT_EQ(manager.GetMemoryBudget().GetBudget(), 100 * kMB);
    EXPECT_EQ(GFX::TService<GFX::TResourceManagerLink>::Get(), &manager);
}

TEST(ResManagerBudgetTest, TheMachinesMemoryGivesABudgetWithinTheLimits)
{
    {
        // This constructor reads the memory of the machine that runs the test, so the result can
        // only be held against the lowest floor and the highest ceiling of the table above.
        const TResManager manager;
        EXPECT_GE(manager.GetMemoryBudget().GetBudget(), 22 * kMB);
        EXPECT_LE(manager.GetMemoryBudget().GetBudget(), 140 * kMB);
    }
    // The block has ended and the manager with it, so both global ways to reach it must give null
    // rather than a dangling pointer.
    EXPECT_EQ(GFX::TService<GFX::TResourceManagerLink>::Get(), nullptr);
    EXPECT_EQ(TResManager::GetSingleton(), nullptr);
}

TEST(ResManagerLogTest, TheBudgetAndReplacedResourcesAreLogged)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "md-resman-log";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string text;
    {
        // The log has to exist before the manager, because the budget line is written while the
        // manager is being constructed.
        TMainLogFile log(folder.string() + "/");
        TJournal journal;
        TResManager manager(256 * kMB, 200 * kMB);
        // The two probes differ in script so that the message can be shown to name the script of
        // the replaced one, not that of the newcomer.
        auto first = std::make_unique<TProbeResource>(1, journal, "temple.krc");
        manager.InsertResource("idol", std::move(first), false);
        manager.InsertResource("idol", std::make_unique<TProbeResource>(1, journal), false);
        // The file is read while the log is still open, so buffered lines must be written out
        // first.
        log.Flush();
        std::ifstream in(folder / "mainlog.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Removed before the checks, once the block has closed both the log and the input stream, so a
    // failing expectation leaves no folder behind.
    std::filesystem::remove_all(folder);
    EXPECT_NE(text.find("Reserving 100 MB RAM for Graphics resources"), std::string::npos) << text;
    EXPECT_NE(text.find("Resource with already existing name idol inserted in TResManager::InsertResource. "
                        "Previous ressource's script: temple.krc"),
              std::string::npos)
        << text;
}

TEST_F(ResManagerTest, LookUpByNameAndAlias)
{
    TProbeResource& stone = Add("stone", 10, false);
    TProbeResource& moss = Add("moss", 10, false);
    manager.SetAlias("rock", "stone");
    // An alias of an alias: boulder leads to rock and from there to stone, so a look-up has to
    // follow more than one step.
    manager.SetAlias("boulder", "rock");
    manager.SetAlias("rock", "moss"); // an existing alias stays
    manager.SetAlias("lost", "nowhere");
    // Two aliases that point at each other. A look-up has to give up and return null instead of
    // following them for ever.
    manager.SetAlias("loop_a", "loop_b");
    manager.SetAlias("loop_b", "loop_a");

    struct Case
    {
        const char* name;
        bool known;
        TVisResource* found;
    };
    // HasResource and FindResource differ for aliases: "lost" and "loop_a" are known names
    // although no resource is behind them. "nowhere" is merely the target of an alias and so is
    // not known itself. Names are compared exactly, including case and trailing blanks.
    const Case cases[] = {
        {"stone", true, &stone},     {"moss", true, &moss},      {"rock", true, &stone},   {"boulder", true, &stone},
        {"Stone", false, nullptr},   {"stone ", false, nullptr}, {"ROCK", false, nullptr}, {"lost", true, nullptr},
        {"nowhere", false, nullptr}, {"loop_a", true, nullptr},  {"", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.HasResource(c.name), c.known) << c.name;
        EXPECT_EQ(manager.FindResource(c.name), c.found) << c.name;
    }

    manager.StampTime(1234);
    // With false as second argument the look-up stamps the use time but does not load, so a caller
    // may get an unloaded resource. The resource keeps its registered name even when it is reached
    // through an alias.
    TVisResource& found = manager.GetResource("boulder", false);
    EXPECT_EQ(&found, &stone);
    EXPECT_EQ(stone.GetUseTime(), 1234);
    EXPECT_TRUE(stone.IsUnloaded());
    EXPECT_EQ(stone.GetName(), "stone");
}

TEST_F(ResManagerTest, AMissingResourceTellsTheUserAndEndsTheGame)
{
    Add("stone", 10, false);
    manager.SetAlias("lost", "nowhere");
    struct Case
    {
        const char* name;
        const char* shown; // the name the message gives
    };
    // For an alias the message gives the name at which the chain ended, so "lost" is reported as
    // "nowhere".
    const Case cases[] = {{"ghost", "ghost"}, {"Stone", "Stone"}, {"lost", "nowhere"}};
    for (const Case& c : cases) {
        const std::string expected =
            std::string("Could not find resource ") + c.shown + ". Please try to get a newer version of this game at ";
        for (const bool lock : {false, true}) {
            // A new recorder for each pass keeps the count at one; it also takes the message boxes
            // that would otherwise wait for a user.
            testsupport::TRecordedMessageBoxes boxes;
            if (lock)
                EXPECT_THROW(manager.LockResource(c.name), TDamagedDataException) << c.name;
            else
                EXPECT_THROW(manager.GetResource(c.name, true), TDamagedDataException) << c.name;
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Shown()[0].caption, "A fatal error occurred while loading a Bitmap resource");
            // rfind with position 0 can match only at the very start, so this tests a prefix and
            // leaves the rest of the message open.
            EXPECT_EQ(boxes.Shown()[0].text.rfind(expected, 0), 0u) << c.name;
        }
    }
}

// Over budget: lower priorities first, then older use, then smaller size, until 90 % of the
// budget is reached; locked, never-evicted and unloaded resources are left alone.
TEST_F(ResManagerTest, EvictionOrderDownToNinetyPercent)
{
    struct Item
    {
        const char* name;
        int32_t priority;
        int64_t useTime;
        uint32_t bytes;
        // Number of LockResource calls made for the item before the budget is lowered.
        int32_t locks = 0;
        bool loaded = true;
    };
    struct Case
    {
        const char* what;
        uint32_t budget;
        std::vector<Item> items;
        std::vector<std::string> evicted; // in order
        bool result;
        // Expected value of the over-budget counter. It does not count resources, since rows that
        // evict two still expect 1, and it has to be back at 0 for the last row, although earlier
        // rows on the same manager raised it.
        uint32_t overBudget;
    };
    // Example "priority first": 30 bytes are loaded against a budget of 20, so the mark is 18.
    // Evicting p0 leaves 20, still above it, and evicting p1 leaves 10. In the 100 MB row, tiny
    // and i0 leave exactly 90 MB, which is enough to stop. In "protected ones survive" the victim
    // goes but 40 bytes remain against a budget of 10, so the result is false.
    const Case cases[] = {
        {"within budget", 30, {{"a", 1, 10, 10}, {"b", 1, 20, 20}}, {}, true, 0},
        {"priority first", 20, {{"p2", 2, 50, 10}, {"p1", 1, 100, 10}, {"p0", 0, 200, 10}}, {"p0", "p1"}, true, 1},
        {"oldest use",
         20,
         {{"t300", 1, 300, 10}, {"t100", 1, 100, 10}, {"t200", 1, 200, 10}},
         {"t100", "t200"},
         true,
         1},
        {"signed use times", 15, {{"later", 1, 3, 10}, {"earlier", 1, -5, 10}}, {"earlier"}, true, 1},
        {"smallest at equal use",
         50,
         {{"s30", 1, 7, 30}, {"s10", 1, 7, 10}, {"s20", 1, 7, 20}},
         {"s10", "s20"},
         true,
         1},
        {"100 MB budget exceeded by one byte",
         uint32_t(100 * kMB),
         {{"tiny", 1, -1, 1},
          {"i0", 1, 0, uint32_t(10 * kMB)},
          {"i1", 1, 1, uint32_t(10 * kMB)},
          {"i2", 1, 2, uint32_t(10 * kMB)},
          {"i3", 1, 3, uint32_t(10 * kMB)},
          {"i4", 1, 4, uint32_t(10 * kMB)},
          {"i5", 1, 6, uint32_t(10 * kMB)},
          {"i6", 1, 7, uint32_t(10 * kMB)},
          {"i7", 1, 8, uint32_t(10 * kMB)},
          {"i8", 1, 9, uint32_t(10 * kMB)},
          {"i9", 1, 10, uint32_t(10 * kMB)}},
         {"tiny", "i0"},
         true,
         1},
        {"protected ones survive",
         10,
         {{"locked", 0, 0, 20, 1}, {"never", 3, 0, 20}, {"cold", 0, 0, 20, 0, false}, {"victim", 2, 900, 5}},
         {"victim"},
         false,
         1},
        {"only protected ones", 10, {{"locked", 0, 0, 20, 2}, {"never", 3, 0, 20}}, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied here because destroying the previous row's resources wrote to it. Assigning
        // keeps the same object, so references held by probes remain valid.
        journal = {};
        manager.DestroyAllResources();
        // With no effective limit while the row is built, nothing is evicted before the use times
        // and priorities are in place.
        manager.GetMemoryBudget().SetBudget(UINT32_MAX);
        uint32_t total = 0;
        for (const Item& item : c.items) {
            auto resource = std::make_unique<TProbeResource>(item.bytes, journal);
            TProbeResource& added = *resource;
            manager.InsertResource(item.name, std::move(resource), item.loaded);
            added.SetPriority(item.priority);
            added.SetUseTime(item.useTime);
            for (int32_t i = 0; i < item.locks; ++i)
                manager.LockResource(item.name);
            // LockResource stamps the current time on the resource, so the row's own use time has
            // to be put back after the locks.
            added.SetUseTime(item.useTime);
            total += item.loaded ? item.bytes : 0;
        }
        ASSERT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), total);

        // Lowering the budget is what triggers the eviction; the result tells whether the loaded
        // bytes could be brought down far enough.
        EXPECT_EQ(manager.GetMemoryBudget().SetBudget(c.budget), c.result);
        EXPECT_EQ(journal.unloads, c.evicted);
        EXPECT_EQ(manager.GetMemoryBudget().GetEvictionsOverBudget(), c.overBudget);
        uint32_t left = total;
        for (const Item& item : c.items) {
            const bool evicted = std::find(c.evicted.begin(), c.evicted.end(), item.name) != c.evicted.end();
            left -= evicted ? item.bytes : 0;
            EXPECT_EQ(manager.FindResource(item.name)->IsUnloaded(), !item.loaded || evicted) << item.name;
        }
        EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), left);
        // The 90 % mark applies only once the budget has been exceeded. The row "within budget"
        // holds 30 bytes against a budget of 30 and is left alone, although that is above 27.
        if (c.result && !c.evicted.empty()) {
            EXPECT_LE(uint64_t(left), uint64_t(c.budget) * 9 / 10);
        }
        EXPECT_EQ(manager.GetResourceCount(), c.items.size()); // evicted resources stay registered
        manager.DestroyAllResources();
    }
}

TEST_F(ResManagerTest, TheNinetyPercentMarkHoldsForLargeBudgets)
{
    // Nine tenths of 3 GB, computed without overflowing 32 bits.
    manager.GetMemoryBudget().SetBudget(UINT32_MAX);
    // Together the two come to 3489660928 bytes, which still fits the 32-bit counter. The mark is
    // 2899102924; big goes first because of its older use and leaves 268435456, well below it.
    Add("big", 0xC0000000u, true).SetUseTime(1);
    Add("small", 0x10000000u, true).SetUseTime(2);
    EXPECT_TRUE(manager.GetMemoryBudget().SetBudget(0xC0000000u));
    EXPECT_EQ(journal.unloads, std::vector<std::string>{"big"});
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 0x10000000u);
}

TEST_F(ResManagerTest, LoadingOnLookUpNeverEvictsTheResourceJustLoaded)
{
    // Old alone fits, but loading wanted makes 110 bytes against a budget of 100. The mark is then
    // 90, and unloading old leaves 50.
    manager.GetMemoryBudget().SetBudget(100);
    manager.StampTime(500);
    Add("old", 60, true).SetUseTime(1);
    TProbeResource& wanted = Add("wanted", 50, false);

    TVisResource& found = manager.GetResource("wanted", true);
    EXPECT_EQ(&found, &wanted);
    EXPECT_FALSE(wanted.IsUnloaded());
    // Whatever protects the new resource while room is made must be gone on return, or a plain
    // look-up would pin it in memory.
    EXPECT_EQ(wanted.GetLockCount(), 0);
    EXPECT_EQ(wanted.GetUseTime(), 500);
    EXPECT_EQ(journal.unloads, std::vector<std::string>{"old"});
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 50u);

    // A loaded resource is not loaded again.
    manager.GetResource("wanted", true);
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 50u);
}

TEST_F(ResManagerTest, LocksAndUnlocks)
{
    TProbeResource& stone = Add("stone", 10, false);
    manager.SetAlias("rock", "stone");
    manager.StampTime(42);

    EXPECT_EQ(&manager.LockResource("stone"), &stone);
    EXPECT_EQ(stone.GetUseTime(), 42);
    // Locking through the alias raises the count of the same resource, and either name can release
    // it again.
    manager.LockResource("rock");
    EXPECT_EQ(stone.GetLockCount(), 2);
    EXPECT_FALSE(manager.RemoveResource("stone"));

    struct Case
    {
        const char* name;
        int32_t result;
    };
    // The result is the number of locks left, so the rows depend on their order: 2 becomes 1, then
    // 0. A further unlock stays at 0 instead of going negative, and an unknown name also gives 0
    // without an exception.
    const Case cases[] = {{"stone", 1}, {"rock", 0}, {"stone", 0}, {"ghost", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(manager.UnlockResource(c.name), c.result) << c.name;
    EXPECT_EQ(stone.GetLockCount(), 0);
}

TEST_F(ResManagerTest, ReplacingAndRemoving)
{
    TProbeResource& first = Add("stone", 10, true, "old.krc");
    TProbeResource& second = Add("stone", 20, true, "new.krc");
    // The first is unlinked and unloaded, but whoever still holds it may go on using the object.
    EXPECT_EQ(manager.FindResource("stone"), &second);
    EXPECT_TRUE(first.IsUnloaded());
    EXPECT_EQ(first.GetScriptName(), "old.krc");
    EXPECT_TRUE(journal.deletions.empty());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 20u);

    // A lock turns replacement from a logged event into an exception, since a holder of the lock
    // relies on this very object staying loaded under its name.
    manager.LockResource("stone");
    try {
        Add("stone", 30, true, "third.krc");
        FAIL() << "a locked resource was replaced";
    } catch (const ParseException& e) {
        EXPECT_EQ(e.GetMessage(), "Resource with already existing name stone inserted in "
                                  "TResManager::InsertResource. Previous ressource's script: new.krc");
    }
    // The failed insertion must leave the registry and the byte count as they were: 20, with
    // nothing of the 30 added.
    EXPECT_EQ(manager.FindResource("stone"), &second);
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 20u);
    manager.UnlockResource("stone");

    manager.SetAlias("moss", "stone");
    // An alias does not stop a first resource from being registered under the same name; it is the
    // second one that is refused.
    Add("moss", 5, false);
    try {
        Add("moss", 6, false);
        FAIL() << "a name that is also an alias was taken";
    } catch (const ParseException& e) {
        EXPECT_EQ(e.GetMessage(), "Resource with already existing name moss still exists even after trying to remove "
                                  "it explicitly.");
    }

    // An unknown name gives false rather than the fatal error a look-up would raise.
    EXPECT_FALSE(manager.RemoveResource("ghost"));
    EXPECT_TRUE(manager.RemoveResource("stone"));
    EXPECT_FALSE(manager.HasResource("stone"));
    EXPECT_TRUE(second.IsUnloaded());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 0u);

    // Counted only now, so that probes from the refused insertions do not enter the sum. The three
    // still to come are the two stones, both unlinked but kept, and the first moss.
    const std::size_t deletedBefore = journal.deletions.size();
    manager.DestroyAllResources();
    // The unlinked ones go with everything else.
    EXPECT_EQ(journal.deletions.size(), deletedBefore + 3);
}

TEST_F(ResManagerTest, AScriptsResourcesAreDestroyedTogether)
{
    Add("a1", 10, true, "a.krc");
    Add("b1", 20, true, "b.krc");
    Add("a2", 30, false, "a.krc");
    Add("a3", 40, true, "a.krc");
    // Differs from a.krc only in case, so it must survive: script names are compared exactly.
    Add("A4", 50, true, "A.krc");
    manager.LockResource("a3"); // a single lock is tolerated
    manager.SetAlias("first", "a1");
    manager.SetInt("a_level", 7);

    manager.DestroyScriptResources("a.krc");
    // Only while it runs: later unloads (a transformed image letting go of its alpha copy) must
    // still reach the manager.
    EXPECT_FALSE(manager.IsDestroying());
    EXPECT_EQ(journal.deletions, (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(manager.GetResourceCount(), 2u);
    // What remains is b1 with 20 and A4 with 50. The 30 of a2 were never counted because it was
    // not loaded.
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 70u);
    EXPECT_TRUE(manager.HasResource("first")); // aliases, strings and integers stay
    EXPECT_EQ(manager.FindResource("first"), nullptr);
    EXPECT_EQ(manager.GetValues().GetInt("a_level"), 7);

    // The manager goes on working.
    Add("a1", 15, true, "a.krc");
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 85u);
}

TEST_F(ResManagerTest, AScriptsResourcesAreFoundAfterReplacementsRemovalsAndAScratchRegistry)
{
    Add("shared", 10, true, "a.krc");
    Add("shared", 20, true, "b.krc"); // another script's resource takes the name over
    Add("gone", 30, true, "a.krc");
    EXPECT_TRUE(manager.RemoveResource("gone"));
    Add("a1", 40, true, "a.krc");
    // Between Begin and End a name that is already registered can be used again without replacing
    // the registered resource.
    manager.BeginScratchRegistry("a.krc");
    Add("a1", 50, true, "a.krc"); // built at another scale beside the registered one
    manager.EndScratchRegistry();

    manager.UnloadScriptResources("a.krc");
    // Only the 20 bytes of b.krc's shared are left, so unloading by script must not go by name:
    // a.krc also had a resource called shared.
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 20u);
    journal.deletions.clear();
    manager.DestroyScriptResources("a.krc");
    // The replaced and the removed ones were unlinked: they go with their script, not by their name.
    EXPECT_EQ(journal.deletions, (std::vector<std::string>{"a1", "shared", "gone"}));
    ASSERT_TRUE(manager.HasResource("shared"));
    EXPECT_EQ(manager.GetResource("shared", true).MemorySize(), 20u);

    manager.DestroyScriptResources("b.krc");
    EXPECT_EQ(manager.GetResourceCount(), 0u);
}

TEST_F(ResManagerTest, DestroyingAResourceLockedTwiceIsFatal)
{
    Add("a1", 10, true, "a.krc");
    Add("a2", 20, true, "a.krc");
    manager.LockResource("a2");
    // The second lock makes the difference, because a single one is tolerated when a script's
    // resources are destroyed.
    manager.LockResource("a2");
    try {
        manager.DestroyScriptResources("a.krc");
        FAIL() << "a locked resource was destroyed";
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "Trying to destroy locked resource");
    }
    // The work done before the exception is not rolled back: a1 is gone, while a2 is still
    // registered but already unloaded, hence the 0 bytes. Callers cannot count on an unchanged
    // registry after this error.
    EXPECT_EQ(journal.deletions, std::vector<std::string>{"a1"});
    EXPECT_TRUE(manager.HasResource("a2"));
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 0u);
}

TEST_F(ResManagerTest, DisposableResourcesAreFreed)
{
    Add("keep", 10, true);
    Add("spare", 20, true).SetDisposable(true);
    Add("held", 30, true).SetDisposable(true);
    Add("cold", 40, false).SetDisposable(true);
    manager.LockResource("held");

    manager.GetMemoryBudget().FreeDisposableResources();
    // The lock keeps held, and keep is not disposable, which leaves 10 + 30 = 40 bytes. Cold goes
    // too although it takes up no loaded memory.
    EXPECT_EQ(journal.deletions, (std::vector<std::string>{"cold", "spare"}));
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 40u);
    EXPECT_TRUE(manager.HasResource("held"));

    // Over budget, disposable ones go before anything is evicted.
    Add("extra", 5, true).SetDisposable(true);
    manager.UnlockResource("held");
    // 45 bytes are loaded against a budget of 40. Freeing both disposable resources leaves 10,
    // below the mark of 36, so keep does not have to be evicted.
    EXPECT_TRUE(manager.GetMemoryBudget().SetBudget(40));
    EXPECT_EQ(journal.deletions, (std::vector<std::string>{"cold", "spare", "extra", "held"}));
    // Cold is missing here because it was not loaded when it was deleted.
    EXPECT_EQ(journal.unloads, (std::vector<std::string>{"spare", "extra", "held"}));
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 10u);
}

TEST_F(ResManagerTest, LoadedBytesStayExact)
{
    TProbeResource& a = Add("a", 100, true);
    Add("b", 200, false);
    auto image = std::make_unique<GFX::TColorDIBRes>();
    GFX::TColorDIBRes& colour = *image;
    // 10 × 10 pixels of 32 bits take 400 bytes; with the 100 of a this gives the 500 expected
    // below, while b is not loaded yet.
    colour.SetImageSize(10, 10, 32);
    manager.InsertResource("image", std::move(image), true);
    EXPECT_FALSE(colour.IsUnloaded());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 500u);

    struct Step
    {
        const char* what;
        void (*run)(TResManager&);
        uint32_t loaded;
    };
    // The steps share one manager, so each figure builds on the rows before it. Loading or
    // unloading twice must not count twice. Growing the loaded image replaces its 400 bytes by
    // 1600, so 600 becomes 1800. A budget of 1700 leaves the remaining 1600 alone, while 1599
    // evicts the image.
    const Step steps[] = {
        {"load b", [](TResManager& m) { m.GetResource("b", true); }, 700},
        {"load b again", [](TResManager& m) { m.GetResource("b", true).Load(); }, 700},
        {"unload a", [](TResManager& m) { m.FindResource("a")->Unload(); }, 600},
        {"unload a again", [](TResManager& m) { m.FindResource("a")->Unload(); }, 600},
        {"look up a without loading", [](TResManager& m) { m.GetResource("a", false); }, 600},
        {"grow the image",
         [](TResManager& m) { static_cast<GFX::TColorDIBRes*>(m.FindResource("image"))->SetImageSize(20, 20, 32); },
         1800},
        {"remove b", [](TResManager& m) { m.RemoveResource("b"); }, 1600},
        {"shrink the budget", [](TResManager& m) { m.GetMemoryBudget().SetBudget(1700); }, 1600},
        {"evict", [](TResManager& m) { m.GetMemoryBudget().SetBudget(1599); }, 0},
        {"load a", [](TResManager& m) { m.GetResource("a", true); }, 100},
        {"destroy everything", [](TResManager& m) { m.DestroyAllResources(); }, 0},
    };
    for (const Step& step : steps) {
        step.run(manager);
        EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), step.loaded) << step.what;
    }
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    (void)a;
}

TEST_F(ResManagerTest, UniqueNames)
{
    // Not handed to the manager, which reaches it globally; it has to exist before MakeUniqueName
    // needs a number.
    GFX::TRandomizer randomizer(99u);
    Add("glow0", 1, false);
    manager.SetAlias("halo", "glow0");
    // Peeks at the number the next draw will give without drawing it. The call for the free name
    // "glow1" comes in between, so it must not use up a number.
    const int32_t next = randomizer.GetItems()[std::size_t(randomizer.GetIndex() + 1)];

    EXPECT_EQ(manager.MakeUniqueName("glow1"), "glow1");
    EXPECT_EQ(manager.MakeUniqueName("halo"), "halo_" + std::to_string(next));

    const int32_t taken = randomizer.GetItems()[std::size_t(randomizer.GetIndex() + 1)];
    Add("glow0_" + std::to_string(taken), 1, false);
    // With the drawn suffix taken by a resource and the following one by an alias, the name has to
    // come from counting upwards: taken + 2, without a second draw.
    manager.SetAlias("glow0_" + std::to_string(taken + 1), "glow0");
    EXPECT_EQ(manager.MakeUniqueName("glow0"), "glow0_" + std::to_string(taken + 2));
}

TEST_F(ResManagerTest, ScriptTables)
{
    manager.SetInt("s80_hint", 12);
    // A second value under the same name replaces the first, unlike an alias, where the first one
    // stays.
    manager.SetInt("s80_hint", 14);
    manager.SetString("title", "Temple");
    EXPECT_EQ(manager.GetValues().GetInt("s80_hint"), 14);
    EXPECT_EQ(manager.GetValues().GetString("title"), "Temple");
    EXPECT_EQ(manager.GetValues().GetString("missing"), "");
    // Integer names are case-sensitive, and an unknown one throws, whereas an unknown string name
    // does not.
    EXPECT_THROW(manager.GetValues().GetInt("S80_hint"), ParseException);
}

TEST_F(ResManagerTest, ShrinkingTheBudget)
{
    manager.GetMemoryBudget().SetBudget(100);
    Add("a", 60, true).SetUseTime(1);
    Add("b", 30, true).SetUseTime(2);
    // The 90 loaded bytes exceed the new budget of 66, whose mark is 59. Unloading a, the one used
    // longer ago, leaves 30.
    EXPECT_TRUE(manager.GetMemoryBudget().Shrink()); // 100 / 3 × 2 = 66
    EXPECT_EQ(manager.GetMemoryBudget().GetBudget(), 66u);
    EXPECT_EQ(manager.GetMemoryBudget().GetShrinkCount(), 1u);
    EXPECT_EQ(journal.unloads, std::vector<std::string>{"a"});
}

TEST_F(ResManagerTest, PixelMemoryThatRunsOutIsFoundAgainInTheUnlockedPictures)
{
    manager.GetMemoryBudget().SetBudget(100);
    Add("unlocked", 60, true).SetUseTime(1);
    Add("locked", 30, true).SetUseTime(2);
    manager.LockResource("locked");
    // The system has no memory for a new surface until the pictures hold no more than 50 bytes.
    int attempts = 0;
    // The first attempt fails with 90 bytes loaded. The budget then shrinks, unlocked is evicted,
    // and the second attempt finds 30 bytes and succeeds.
    GFX::CreateDib::SetAllocatorForTests([&](std::size_t bytes, std::size_t alignment) -> void* {
        ++attempts;
        if (manager.GetMemoryBudget().GetLoadedBytes() > 50)
            return nullptr;
        // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded
        // up: 100 bytes at an alignment of 16 become 112.
        return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    });
    std::unique_ptr<GFX::CreateDib> dib;
    EXPECT_NO_THROW(dib = std::make_unique<GFX::CreateDib>(8, 8, 32));
    // Reset before the first ASSERT, which may leave the test early: the lambda refers to local
    // variables and must not stay installed after they are gone.
    GFX::CreateDib::SetAllocatorForTests(nullptr);

    ASSERT_NE(dib, nullptr);
    EXPECT_NE(dib->GetBits(), nullptr);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(manager.GetMemoryBudget().GetShrinkCount(), 1u);
    EXPECT_EQ(manager.GetMemoryBudget().GetBudget(), 66u); // 100 / 3 × 2
    EXPECT_EQ(journal.unloads, std::vector<std::string>{"unlocked"});
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 30u);
}

TEST_F(ResManagerTest, TheTimeStampReachesTheResources)
{
    // The stamp is global and may still hold a value from an earlier test, so it gets one that the
    // manager does not set here.
    GFX::SetResourceTimeStamp(-1);
    manager.StampTime(100);
    EXPECT_EQ(GFX::GetResourceTimeStamp(), -1); // nothing registered yet
    TProbeResource& stone = Add("stone", 1, false);
    // The time given to the empty manager was remembered, and registering the first resource
    // passes it on.
    EXPECT_EQ(GFX::GetResourceTimeStamp(), 100);
    manager.StampTime(200);
    EXPECT_EQ(GFX::GetResourceTimeStamp(), 200);
    // Locks the resource directly, without the manager, so the use time can come only from the
    // global stamp.
    stone.Lock();
    EXPECT_EQ(stone.GetUseTime(), 200);
}

TEST_F(ResManagerTest, BorrowedResourcesAreListedButNeverDeleted)
{
    // Declared outside the block so that it outlives the surface, whose destructor writes to it.
    TJournal ownJournal;
    {
        TProbeResource surface(40, ownJournal);
        // The name is still free and comes back unchanged, which is why the literal can be used
        // for the look-up below.
        const std::string name = manager.MakeUniqueName("blitsurfaceres");
        manager.RegisterResource(name, surface);
        EXPECT_EQ(manager.FindResource("blitsurfaceres"), &surface);
        EXPECT_TRUE(surface.IsUnloaded());
        // A direct Load on a borrowed resource must reach the manager's byte count just as a load
        // through a look-up does.
        surface.Load();
        EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 40u);

        // Borrowed resources are unloaded and dropped from the registry but not deleted. Deleting
        // this one would be an error, as it lives on the stack.
        manager.DestroyAllResources();
        EXPECT_TRUE(surface.IsUnloaded());
        EXPECT_TRUE(ownJournal.deletions.empty());

        manager.RegisterResource(name, surface);
        // The fixture's manager outlives the surface, so the surface has to be taken out of the
        // registry before the block ends, or a pointer to a dead object would remain.
        manager.UnregisterResource(name, surface);
        EXPECT_FALSE(manager.HasResource(name));
    }
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 0u);
}

} // namespace
