// The resource manager's look-ups by name bring the late scripts a name may belong to before they
// answer: its resource's own script, or, for a name not registered, each late script in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/LateScripts.h"
#include "engine/resources/ResManager.h"

namespace {

constexpr uint64_t kMB = 1048576;

// A resource whose size tells the scale it was made at.
class TScaledProbe : public GFX::TVisResource
{
public:
    TScaledProbe(uint32_t scale, const std::string& script) : m_scale(scale) { SetScriptName(script); }
    uint32_t MemorySize() const override { return m_scale; }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t) const override { return GetName(); }

private:
    uint32_t m_scale;
};

// Scripts still to come at scale 2; bringing one registers its names at that scale.
class TFakeLateScripts : public GFX::ILateScripts
{
public:
    TFakeLateScripts(GFX::TResManager& manager, std::map<std::string, std::vector<std::string>> names)
        : m_manager(manager), m_names(std::move(names))
    {
        for (const auto& [script, unused] : m_names)
            m_late.push_back(script);
    }

    bool IsLate(const std::string& scriptName) const override
    {
        return std::find(m_late.begin(), m_late.end(), scriptName) != m_late.end();
    }
    void Bring(const std::string& scriptName) override
    {
        brought.push_back(scriptName);
        std::erase(m_late, scriptName);
        for (const std::string& name : m_names.at(scriptName))
            m_manager.InsertResource(name, std::make_unique<TScaledProbe>(2, scriptName), false);
        if (m_late.empty())
            m_manager.ForgetLateScripts(*this);
    }
    bool BringNext() override
    {
        if (m_late.empty())
            return false;
        // A copy: Bring takes the name out of the list.
        const std::string script = m_late.front();
        Bring(script);
        return true;
    }

    std::vector<std::string> brought;

private:
    GFX::TResManager& m_manager;
    std::map<std::string, std::vector<std::string>> m_names;
    std::vector<std::string> m_late;
};

// What a look-up found: the scale of the resource, 0 for none.
using TLookUp = std::function<uint32_t(GFX::TResManager&, const std::string&)>;

uint32_t ScaleOf(const GFX::TVisResource* resource)
{
    return resource != nullptr ? resource->MemorySize() : 0;
}

} // namespace

TEST(LateScriptsTest, EveryLookUpByNameBringsTheLateScriptsItNeedsFirst)
{
    const std::map<std::string, TLookUp> lookUps = {
        {"GetResource", [](auto& manager, auto& name) { return ScaleOf(&manager.GetResource(name, false)); }},
        {"LockResource", [](auto& manager, auto& name) { return ScaleOf(&manager.LockResource(name)); }},
        {"FindResource", [](auto& manager, auto& name) { return ScaleOf(manager.FindResource(name)); }},
        // A name registered answers at once: the picture is taken by a look-up that brings it.
        {"HasResource, then FindResource",
         [](auto& manager, auto& name) {
             return manager.HasResource(name) ? ScaleOf(manager.FindResource(name)) : 0u;
         }},
    };
    struct Case
    {
        const char* name;
        std::string lookedUp;
        uint32_t scale;
        std::vector<std::string> brought;
    };
    const Case cases[] = {
        {"a resource of a late script, registered at the scale before", "sparkle", 2, {"particles.krc"}},
        {"a name no resource has yet: the late scripts in turn until it is found",
         "fragment",
         2,
         {"fonts.krc", "fragments.krc"}},
        {"a resource of a script that is not late", "tile", 1, {}},
    };
    for (const auto& [how, lookUp] : lookUps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(how + ": " + c.name);
            GFX::TResManager manager(1024 * kMB, 600 * kMB);
            manager.InsertResource("sparkle", std::make_unique<TScaledProbe>(1, "particles.krc"), false);
            manager.InsertResource("tile", std::make_unique<TScaledProbe>(1, "board.krc"), false);
            TFakeLateScripts late(
                manager, {{"fonts.krc", {"digit"}}, {"fragments.krc", {"fragment"}}, {"particles.krc", {"sparkle"}}});
            manager.SetLateScripts(&late);
            EXPECT_EQ(lookUp(manager, c.lookedUp), c.scale);
            EXPECT_EQ(late.brought, c.brought);
        }
    }
}

TEST(LateScriptsTest, ANameNoScriptHasBringsThemAllAndIsStillMissing)
{
    GFX::TResManager manager(1024 * kMB, 600 * kMB);
    TFakeLateScripts late(manager, {{"fonts.krc", {"digit"}}, {"particles.krc", {"sparkle"}}});
    manager.SetLateScripts(&late);
    EXPECT_FALSE(manager.HasResource("no-such-picture"));
    EXPECT_EQ(late.brought, (std::vector<std::string>{"fonts.krc", "particles.krc"}));
    EXPECT_EQ(manager.FindResource("no-such-picture"), nullptr) << "the source forgot itself when it had none left";
}

// A script's parse asks for names it is about to register, and a script being brought must not bring
// another under it: while the hold stands the look-ups answer from what is registered.
TEST(LateScriptsTest, WhileHeldOrForgottenNothingIsBrought)
{
    GFX::TResManager manager(1024 * kMB, 600 * kMB);
    manager.InsertResource("sparkle", std::make_unique<TScaledProbe>(1, "particles.krc"), false);
    TFakeLateScripts late(manager, {{"particles.krc", {"sparkle"}}});
    manager.SetLateScripts(&late);
    {
        const GFX::TResManager::TLateScriptsHeld held(&manager);
        EXPECT_EQ(ScaleOf(manager.FindResource("sparkle")), 1u);
        EXPECT_FALSE(manager.HasResource("digit"));
    }
    EXPECT_TRUE(late.brought.empty());
    TFakeLateScripts other(manager, {{"particles.krc", {"sparkle"}}});
    manager.ForgetLateScripts(other);
    EXPECT_EQ(ScaleOf(manager.FindResource("sparkle")), 2u) << "forgetting another source leaves this one set";
    manager.InsertResource("tile", std::make_unique<TScaledProbe>(1, "board.krc"), false);
    TFakeLateScripts board(manager, {{"board.krc", {"tile"}}});
    manager.SetLateScripts(&board);
    manager.ForgetLateScripts(board);
    EXPECT_EQ(ScaleOf(manager.FindResource("tile")), 1u);
    EXPECT_TRUE(board.brought.empty());
}
