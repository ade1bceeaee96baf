/*
 * Exercises the blitter tree: the order of children by depth, input dispatch, moving between
 * parents, removal, composite rectangles, tags, alpha faders and the shared surface. A child's
 * index in its parent runs from front to back, and that order decides who is asked first for
 * input. Removal has stages: a blitter is marked obsolete, the parent's next update moves it to a
 * static list, and emptying that list deletes it. Changes to position show in the rectangles after
 * the next advance, so the tests run Frame before they look or click.
 */
#include "engine/render/BlitManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/InputEvents.h"
#include "engine/render/CompositeBlitter.h"
#include "tests/engine/render/BlitterTestHelpers.h"

using namespace blittertest;
using GFX::TBlitter;
using GFX::TCompositeBlitter;
using GFX::TMyPoint;
using GFX::TMyRect;

namespace {

using BlitManagerTest = BlitterTreeFixture;

// Lists the children in index order, front first, so that a whole order can be compared in one
// check.
std::vector<TBlitter*> Children(const TCompositeBlitter& composite)
{
    std::vector<TBlitter*> children;
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index)
        children.push_back(composite.GetChild(index));
    return children;
}

} // namespace

TEST_F(BlitManagerTest, ChildrenAreSortedByDepthNewestFirstAndFrontInsertsOnTop)
{
    TSolidBlitter* a = Solid(root.get(), 10001, 0, 0, 5, 5, 1);
    TSolidBlitter* b = Solid(root.get(), 10000, 0, 0, 5, 5, 2);
    TSolidBlitter* c = Solid(root.get(), 10001, 0, 0, 5, 5, 3);
    TSolidBlitter* d = Solid(root.get(), 10002, 0, 0, 5, 5, 4);
    auto* front = new TSolidBlitter(root.get(), 99999, TMyPoint(0, 0), TMyPoint(5, 5), 5, true);
    // Smaller depths come first, and among equals the newest: c goes before a at 10001. The last
    // constructor argument puts its blitter in front despite the depth of 99999.
    EXPECT_EQ(Children(*root), std::vector<TBlitter*>({front, b, c, a, d}));
    // The count includes the root itself as well as its five children.
    EXPECT_EQ(root->CountBlitters(), 6);
}

TEST_F(BlitManagerTest, InputAsksTheNearestBlitterFirstAndAnAbortEndsTheEvent)
{
    // The items of a screen get depths 10000, 10001, ... in script order; all overlap here.
    auto* screen = new TCompositeBlitter(root.get(), 10000, StandAt(0, 0));
    std::vector<std::string> order;
    std::vector<TSolidBlitter*> items;
    for (int32_t index = 0; index < 3; ++index) {
        TSolidBlitter* item = Solid(screen, 10000 + index, 10, 10, 50, 50, 0xFF);
        item->ConnectInteraction(
            item, GFX::MouseDown,
            [&order, index](GFX::TUserInteractionEvent&) { order.push_back("item" + std::to_string(index)); }, 15000);
        items.push_back(item);
    }
    // The items get their rectangles when the tree is advanced; before that a click would find
    // them empty.
    Frame();

    GFX::TMouseDownEvent click;
    click.position = TMyPoint(20, 20);
    root->DispatchInteraction(click);
    EXPECT_EQ(order, std::vector<std::string>({"item0", "item1", "item2"}));

    // A widget that takes the click ends the event: nothing further back sees it.
    order.clear();
    // A second handler on the same item. Its 14000 runs before the 15000 of the recording one, so
    // item1 aborts without adding its own name and the list ends at item0.
    items[1]->ConnectInteraction(
        items[1], GFX::MouseDown, [](GFX::TUserInteractionEvent&) { throw GFX::EventProcessingAbortException(); },
        14000);
    EXPECT_THROW(root->DispatchInteraction(click), GFX::EventProcessingAbortException);
    EXPECT_EQ(order, std::vector<std::string>({"item0"}));
    // The source must be reset even though the dispatch was left through an exception.
    EXPECT_EQ(click.source, nullptr);

    // Re-sorting changes who is asked first.
    order.clear();
    // Depth 1 is below 10000, so item2 now comes first, then item0, and item1 still ends the event
    // before its recording handler.
    items[2]->SetDepth(1);
    Frame();
    EXPECT_THROW(root->DispatchInteraction(click), GFX::EventProcessingAbortException);
    EXPECT_EQ(order, std::vector<std::string>({"item2", "item0"}));
}

TEST_F(BlitManagerTest, SetParentMovesTheBlitterAndItsInputToTheNewParent)
{
    auto* left = new TCompositeBlitter(root.get(), 2, StandAt(0, 0));
    auto* right = new TCompositeBlitter(root.get(), 1, StandAt(100, 0));
    TSolidBlitter* item = Solid(left, 1, 10, 10, 20, 20, 0xFF);
    int clicks = 0;
    item->ConnectInteraction(
        item, GFX::MouseDown, [&clicks](GFX::TUserInteractionEvent&) { ++clicks; }, 15000);
    Frame();

    item->SetParent(right);
    EXPECT_EQ(item->GetParent(), right);
    EXPECT_EQ(left->GetChildCount(), 0u);
    EXPECT_EQ(Children(*right), std::vector<TBlitter*>({item}));
    Frame();
    // The position is relative to the parent, so x = 10 under a parent at 100 gives 110.
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(110, 10, 20, 20));

    GFX::TMouseDownEvent click;
    // Inside the new rectangle and outside the old one. A count of exactly 1 shows that the
    // handler moved along and was not connected twice.
    click.position = TMyPoint(115, 15);
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 1);

    // A blitter made without a parent is handed over to the tree.
    auto loose = std::make_unique<TSolidBlitter>(nullptr, 1, TMyPoint(1, 1), TMyPoint(2, 2), 0xFF);
    TSolidBlitter* adopted = loose.get();
    adopted->SetParent(left);
    // The tree owns the blitter from here on. Without the release the unique_ptr would delete it a
    // second time.
    static_cast<void>(loose.release());
    EXPECT_EQ(Children(*left), std::vector<TBlitter*>({adopted}));
    EXPECT_EQ(adopted->GetSurface(), surface.get());
}

TEST_F(BlitManagerTest, RemovalIsDeferredUntilTheObsoleteListIsEmptied)
{
    int deletions = 0;
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF, &deletions);
    Frame();

    EXPECT_TRUE(root->RemoveChild(item));
    EXPECT_TRUE(item->IsObsolete());
    // Marking leaves the child in its parent and off the obsolete list until the parent is
    // updated.
    EXPECT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 0u);

    // The parent's next update takes it out; it still exists for listeners holding it.
    root->AdvanceTo(Ms(m_now + 20), false);
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 1u);
    EXPECT_EQ(deletions, 0);
    // The blitter has left the tree but is not yet deleted, so reading it is still valid. The tag
    // is the default one.
    EXPECT_EQ(item->GetTag(), "-1");

    TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 0u);
}

TEST_F(BlitManagerTest, RemoveChildOnlyAcceptsDirectChildren)
{
    auto* group = new TCompositeBlitter(root.get(), 1, StandAt(0, 0));
    TSolidBlitter* grandchild = Solid(group, 1, 0, 0, 5, 5, 1);
    // A blitter deeper in the tree, like null, is refused with false and is not marked.
    EXPECT_FALSE(root->RemoveChild(grandchild));
    EXPECT_FALSE(root->RemoveChild(nullptr));
    EXPECT_FALSE(grandchild->IsObsolete());
    EXPECT_TRUE(group->RemoveChild(grandchild));
}

TEST_F(BlitManagerTest, AdjacentObsoleteChildrenGoInOneUpdateAndTheNextIsStillAdvanced)
{
    TSolidBlitter* first = Solid(root.get(), 1, 0, 0, 5, 5, 1);
    TSolidBlitter* second = Solid(root.get(), 2, 0, 0, 5, 5, 2);
    TSolidBlitter* third = Solid(root.get(), 3, 0, 0, 5, 5, 3);
    TSolidBlitter* fourth = Solid(root.get(), 4, 0, 0, 5, 5, 4);
    Frame();
    second->MarkObsolete();
    third->MarkObsolete();
    const int updatesBefore = fourth->updates;
    Frame();
    EXPECT_EQ(Children(*root), std::vector<TBlitter*>({first, fourth}));
    // Taking a child out moves the following ones up by one place, so a loop that stepped on
    // regardless would skip one. The fourth child must be updated once, neither missed nor
    // repeated.
    EXPECT_EQ(fourth->updates, updatesBefore + 1);
    EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 2u);
}

TEST_F(BlitManagerTest, RemoveAllChildrenAndDeleteObsoleteChildrenDropEverythingAtOnce)
{
    int deletions = 0;
    for (int32_t index = 0; index < 3; ++index)
        Solid(root.get(), index, 10 * index, 0, 5, 5, 1, &deletions);
    TSolidBlitter* kept = Solid(root.get(), 10, 50, 50, 5, 5, 1, &deletions);
    Frame();
    root->RemoveAllChildren();
    // Once a blitter is obsolete, showing it has no effect; it stays hidden and goes with the
    // others.
    kept->Show(0);
    EXPECT_TRUE(kept->IsObsolete());
    EXPECT_FALSE(kept->IsShown());

    root->DeleteObsoleteChildren();
    EXPECT_EQ(deletions, 4);
    EXPECT_EQ(root->GetChildCount(), 0u);
    // One rectangle around the areas of the deleted children: it runs from (0, 0) to the far
    // corner of the last one, 50 + 5 in both directions.
    EXPECT_EQ(root->GetDirtyArea(), TMyRect(0, 0, 55, 55));
}

TEST_F(BlitManagerTest, DeleteChildDeletesAtOnceWithoutRedrawingItsArea)
{
    int deletions = 0;
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF, &deletions);
    Frame();
    root->DeleteChild(nullptr);
    root->DeleteChild(item);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(root->GetChildCount(), 0u);
    // Unlike the removal of obsolete children, a direct delete leaves no dirty area, so the old
    // picture stays until something else redraws that place. Passing null is accepted.
    EXPECT_TRUE(GFX::IsRectEmpty(root->GetDirtyArea()));
}

TEST_F(BlitManagerTest, ACompositeDeletedBeforeTheObsoleteListIsEmptiedLeavesItsRemovedChildrenSafe)
{
    int deletions = 0;
    auto* group = new TCompositeBlitter(root.get(), 1, StandAt(5, 5));
    TSolidBlitter* item = Solid(group, 1, 0, 0, 10, 10, 0xFF, &deletions);
    Frame();
    item->MarkObsolete();
    Frame();
    ASSERT_EQ(TBlitter::CountObsoleteBlitters(), 1u);
    root->DeleteChild(group);
    // The item waits on the obsolete list while its former parent is deleted. Its parent pointer
    // has to be cleared by then, or its own deletion would work with a dangling one.
    EXPECT_EQ(item->GetParent(), nullptr);
    TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(deletions, 1);
}

TEST_F(BlitManagerTest, CompositeCoversTheUnionOfItsChildrenOrItsFixedRect)
{
    auto* group = new TCompositeBlitter(root.get(), 1, StandAt(10, 10));
    Frame();
    EXPECT_TRUE(GFX::IsRectEmpty(group->GetCurrentRect()));

    TSolidBlitter* a = Solid(group, 1, 0, 0, 10, 10, 1);
    TSolidBlitter* b = Solid(group, 2, 30, 20, 10, 10, 2);
    Frame();
    // The children reach from (0, 0) to (40, 30) within the group, and the group's position of
    // (10, 10) shifts that.
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(10, 10, 40, 30));

    // A fixed rect clips the children.
    group->SetFixedRect(TMyRect(15, 15, 20, 20));
    Frame();
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(15, 15, 20, 20));
    // The fixed rectangle is in surface coordinates, not shifted by the group's position. The
    // first child spans 10 to 20 and keeps the part from 15 on; the second starts at (40, 30),
    // outside, and ends up empty.
    EXPECT_EQ(a->GetCurrentRect(), TMyRect(15, 15, 5, 5));
    EXPECT_EQ(b->GetCurrentRect(), TMyRect());
}

TEST_F(BlitManagerTest, FindByTagWalksBackToFrontAndSkipsObsoleteBlitters)
{
    auto* screen = new TCompositeBlitter(root.get(), 10000, StandAt(0, 0));
    TSolidBlitter* top = Solid(screen, 1, 0, 0, 5, 5, 1);
    TSolidBlitter* bottom = Solid(screen, 2, 0, 0, 5, 5, 2);
    auto* group = new TCompositeBlitter(screen, 3, StandAt(0, 0));
    TSolidBlitter* nested = Solid(group, 1, 0, 0, 5, 5, 3);
    top->SetTag("ok");
    nested->SetTag("ok");
    bottom->SetTag("gone");
    group->SetTag("group");
    bottom->MarkObsolete();

    // The walk goes from the last child (the bottom) to the first, each composite before its children.
    EXPECT_EQ(root->FindByTag("ok"), nested);
    EXPECT_EQ(root->FindByTag("group"), group);
    EXPECT_EQ(root->FindByTag("-1"), screen);
    // The default tag belongs to the screen itself, and a search leaves out the composite it
    // starts from, so nothing below matches.
    EXPECT_EQ(screen->FindByTag("-1"), nullptr);
    EXPECT_EQ(root->FindByTag("gone"), nullptr);
    EXPECT_EQ(root->FindByTag("missing"), nullptr);
}

TEST_F(BlitManagerTest, CompositeHandsAlphaFadersToItsChildren)
{
    auto& pool = GFX::TClassPool<GFX::TEaseInOutTIF>::Get();
    auto* empty = new TCompositeBlitter(root.get(), 1, StandAt(0, 0));
    const std::size_t inUse = pool.GetChunksInUse();
    empty->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(100, 2, 0, 0));
    // The pool counts living faders. A composite without children has nobody to give the fader to,
    // and it is destroyed instead of kept.
    EXPECT_EQ(pool.GetChunksInUse(), inUse);

    auto* group = new TCompositeBlitter(root.get(), 2, StandAt(0, 0));
    TSolidBlitter* a = Solid(group, 1, 0, 0, 5, 5, 1);
    TSolidBlitter* b = Solid(group, 2, 0, 0, 5, 5, 2);
    group->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(100, 2, 0, 0));
    EXPECT_FALSE(a->IsAlphaFixed());
    EXPECT_FALSE(b->IsAlphaFixed());
    EXPECT_NE(a->GetAlphaPart().GetAlphaFader(), b->GetAlphaPart().GetAlphaFader());
    // Two faders remain for two children: each has its own, and the one passed in does not stay
    // behind as a third.
    EXPECT_EQ(pool.GetChunksInUse(), inUse + 2);

    group->SetAlpha(0.25f);
    Frame();
    EXPECT_EQ(a->GetAlpha(), 0.25f);
    EXPECT_EQ(b->GetAlpha(), 0.25f);
    // The alpha goes to the children while the composite's own value stays at 1.
    EXPECT_EQ(group->GetAlpha(), 1.0f);
}

TEST_F(BlitManagerTest, BlitManagerHoldsTheSurfaceOfItsTree)
{
    auto* screen = new TCompositeBlitter(root.get(), 1, StandAt(0, 0));
    TSolidBlitter* item = Solid(screen, 1, 0, 0, 5, 5, 1);
    EXPECT_EQ(item->GetSurface(), surface.get());

    GFX::TMemoryBlitSurface other(10, 10);
    root->SetSurface(&other);
    // The new surface reaches a blitter two levels down.
    EXPECT_EQ(item->GetSurface(), &other);

    GFX::TBlitManager noSurface(nullptr);
    noSurface.SetSurface(&other);
    // A manager created without a surface keeps none, even when one is set later.
    EXPECT_EQ(noSurface.GetSurface(), nullptr);
}

TEST_F(BlitManagerTest, ARemovedBlitterIsNotAdvancedAgainAndLeavesOnlyTheAreaItWasDrawnAt)
{
    struct TCase
    {
        const char* name;
        bool drawn;
        bool deleteAtOnce;
        TMyRect left;
    };
    const TCase cases[] = {
        {"drawn, then moved and removed", true, false, TMyRect(10, 10, 10, 10)},
        {"drawn, then moved and deleted with the obsolete children", true, true, TMyRect(10, 10, 10, 10)},
        {"removed before its first frame", false, false, TMyRect()},
    };
    for (const TCase& entry : cases) {
        TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 10, 10, 0xFF);
        if (entry.drawn)
            Frame();
        // Where it would go at its next advance; the pictures it would show then may be gone.
        item->SetPosition(TMyPoint(60, 60));
        const int updates = item->updates;
        ASSERT_TRUE(root->RemoveChild(item)) << entry.name;
        // The rectangle is still the one last drawn, not the new position, because the position
        // takes effect at the next advance. Without a first frame it is empty, and so nothing
        // needs redrawing.
        EXPECT_EQ(item->GetCurrentRect(), entry.drawn ? TMyRect(10, 10, 10, 10) : TMyRect()) << entry.name;
        if (entry.deleteAtOnce) {
            root->DeleteObsoleteChildren();
        } else {
            root->AdvanceTo(Ms(m_now + 20), false);
            // Read in this branch alone: here the item still exists on the obsolete list, while
            // the other branch has already deleted it.
            EXPECT_EQ(item->updates, updates) << entry.name;
        }
        EXPECT_EQ(root->GetChildCount(), 0u) << entry.name;
        EXPECT_EQ(root->GetDirtyArea(), entry.left) << entry.name;
        // Frame empties the obsolete list, so the next case starts without leftovers from this
        // one.
        Frame();
        EXPECT_EQ(TBlitter::CountObsoleteBlitters(), 0u) << entry.name;
    }
}
