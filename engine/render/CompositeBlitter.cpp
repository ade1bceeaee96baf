/*
 * Keeps a list of owned child blitters and passes showing, fading, surfaces and dirty rectangles
 * down to them. UpdateState does the work of a frame: it advances the children, moves obsolete
 * ones to the obsolete list and gathers the area they leave in m_dirtyArea. RemoveChild only marks
 * a child, while DetachChild, DeleteChild and ReleaseChild edit the list at once. The methods that
 * edit the list set m_childrenChanged, so an update under way starts over instead of trusting a
 * stale index.
 */
#include "engine/render/CompositeBlitter.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/render/BlitManager.h"
#include "engine/render/BlitterTreeIterator.h"
#include "engine/render/ReblitStrategy.h"

namespace GFX {

TCompositeBlitter::TCompositeBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                                     bool insertAtFront)
    : TBlitter(parent, depth, std::move(initialMotor), insertAtFront)
{
    SetKind(TBlitterKind::Composite);
}

TCompositeBlitter::~TCompositeBlitter()
{
    // Set before any child dies, so that AddDirtyRect calls made during the teardown return at
    // once.
    m_destroying = true;
    // Deleted from the bottom up; the list is emptied first so that no child finds itself in it.
    TChildList children;
    children.swap(m_children);
    while (!children.empty()) {
        std::unique_ptr<TBlitter> child = std::move(children.back());
        children.pop_back();
        child.reset();
    }
    // UpdateState hands children over without clearing their parent itself, so those still waiting
    // must not keep a pointer to this object.
    ForgetParentOnObsoleteList(this);
}

TCompositeBlitter::TChildList::iterator TCompositeBlitter::FindChild(const TBlitter* child)
{
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const std::unique_ptr<TBlitter>& entry) { return entry.get() == child; });
}

void TCompositeBlitter::UpdateState(bool fullRedraw)
{
    // Cleared first, because only changes made during this walk should restart it.
    m_childrenChanged = false;
    // The parent settles its own flag before it advances its children, so a move higher up passes
    // down level by level.
    m_originMoved = GetPosition() != GetPreviousPosition() || (GetParent() != nullptr && GetParent()->m_originMoved);
    // Children at rest are left alone unless everything is redrawn or they moved with their parent.
    const bool restingStayAlone = !fullRedraw && !m_originMoved;
    std::size_t index = 0;
    while (index < m_children.size()) {
        TBlitter* const child = m_children[index].get();
        if (child->IsObsolete()) {
            // Not advanced again (a removed blitter never is): its area is where it was last drawn.
            m_dirtyArea = UniteRects(UniteRects(m_dirtyArea, child->GetHitRect()), child->GetPreviousRect());
            // Moved out before the erase, which would otherwise delete the blitter instead of
            // passing it on.
            std::unique_ptr<TBlitter> owned = std::move(m_children[index]);
            m_children.erase(m_children.begin() + std::ptrdiff_t(index));
            AppendToObsoleteList(std::move(owned));
            // The child that followed it is handled next, at the same index.
        } else {
            if (!(restingStayAlone && child->IsAtRest()))
                child->AdvanceTo(GetFrameTime(), fullRedraw);
            ++index;
        }
        if (m_childrenChanged) {
            // A child's update added, moved or removed blitters here: start again from the front.
            m_childrenChanged = false;
            // Earlier children that are not left alone are advanced again; the loop ends once a
            // pass reaches the last child without such a change.
            index = 0;
        }
    }
    // Asked after the walk: a handler run by a later child may have woken an earlier one.
    m_childrenAtRest = std::all_of(m_children.begin(), m_children.end(),
                                   [](const std::unique_ptr<TBlitter>& child) { return child->IsAtRest(); });
}

bool TCompositeBlitter::IsSettled() const
{
    // The two flags date from the last UpdateState. An empty child list counts as at rest, because
    // all_of is true for it.
    return m_childrenAtRest && IsRectEmpty(m_dirtyArea) && !m_originMoved && TBlitter::IsSettled();
}

bool TCompositeBlitter::MayRest() const
{
    // Widgets made of children (buttons, sliders, edit fields) keep state of their own.
    const std::type_info& type = typeid(*this);
    // Exact types are compared, so a class derived from either gets false unless it overrides this
    // method.
    return type == typeid(TCompositeBlitter) || type == typeid(TBlitManager);
}

void TCompositeBlitter::RecalcRect()
{
    if (HasFixedRect())
        return;
    // Without children, this default rect is what gets set.
    TMyRect rect;
    for (std::size_t index = 0; index < m_children.size(); ++index)
        rect = UniteRects(rect, m_children[index]->GetCurrentRect());
    SetCurrentRect(rect);
}

void TCompositeBlitter::ClearDirty()
{
    m_dirtyArea = TMyRect();
    TBlitter::ClearDirty();
}

void TCompositeBlitter::Show(int32_t milliseconds)
{
    // Walked by index with the size read at each step, so a list changed from within a call leaves
    // no invalid iterator behind, though a child may then be missed or met twice.
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->Show(milliseconds);
    TBlitter::Show(milliseconds);
}

void TCompositeBlitter::Hide(int32_t milliseconds)
{
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->Hide(milliseconds);
    TBlitter::Hide(milliseconds);
}

void TCompositeBlitter::Reblit()
{
    // Held for the call: the strategy may be replaced while it runs.
    const std::shared_ptr<TReblitStrategy> strategy = GetReblitStrategy();
    strategy->ReblitTree(*this);
}

void TCompositeBlitter::AddDirtyRect(const TMyRect& rect)
{
    if (m_destroying)
        return;
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->AddDirtyRect(rect);
}

void TCompositeBlitter::SetSurface(TBlitSurface* surface)
{
    // Only passed on to the present children; AddChild does not hand the surface to a child that
    // comes later.
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->SetSurface(surface);
}

void TCompositeBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    if (!fader)
        return;
    // The fader given serves as a template: the children get clones, and the original dies with
    // the parameter.
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->SetAlphaFader(fader->Clone());
}

void TCompositeBlitter::SetAlpha(float alpha)
{
    // GetAlpha of the composite itself still returns 1 afterwards.
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->SetAlpha(alpha);
}

int32_t TCompositeBlitter::CountBlitters() const
{
    // Starts at 1 for the composite itself, so an empty composite inside another makes 2.
    int32_t count = 1;
    for (const std::unique_ptr<TBlitter>& child : m_children)
        count += child->CountBlitters();
    return count;
}

void TCompositeBlitter::AddChild(std::unique_ptr<TBlitter> child)
{
    if (!child)
        return;
    TBlitter* const raw = child.get();
    auto position = m_children.begin();
    // With depths 1, 3, 3, 5 a new child of depth 3 goes to index 1, ahead of its equals, and one
    // of depth 9 goes to the end. An insert-at-front child takes index 0 whatever its depth.
    if (!raw->IsInsertAtFront())
        position = std::find_if(m_children.begin(), m_children.end(), [raw](const std::unique_ptr<TBlitter>& entry) {
            return entry->GetDepth() >= raw->GetDepth();
        });
    m_children.insert(position, std::move(child));
    raw->m_parent = this;
    raw->m_onObsoleteList = false;
    m_childrenChanged = true;
    Wake();
    raw->Wake();
    // DetachChild undoes this with Cut.
    raw->m_mouseSignals.Chain(*raw);
}

std::unique_ptr<TBlitter> TCompositeBlitter::DetachChild(TBlitter* child)
{
    if (FindChild(child) == m_children.end())
        return nullptr;
    // Advanced before its hit rect is read, so that the area marked dirty reflects this moment; a
    // fixed rect needs no such step.
    if (child->IsStale() && !child->HasFixedRect())
        child->AdvanceTo(TMyTime::Now(), true);
    // Called while the child is still listed, so the rectangle reaches the child itself as well as
    // its siblings.
    AddDirtyRect(child->GetHitRect());
    // The advance may have run handlers that changed the list.
    const auto it = FindChild(child);
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<TBlitter> owned = std::move(*it);
    m_children.erase(it);
    m_childrenChanged = true;
    Wake();
    // The signal and parent links are dropped before the hand-over, so that the caller can add the
    // blitter elsewhere.
    owned->m_mouseSignals.Cut();
    owned->m_parent = nullptr;
    return owned;
}

bool TCompositeBlitter::RemoveChild(TBlitter* child)
{
    if (child == nullptr || FindChild(child) == m_children.end())
        return false;
    // Taking the child out of the list is left to UpdateState or DeleteObsoleteChildren.
    child->MarkObsolete();
    return true;
}

void TCompositeBlitter::RemoveAllChildren()
{
    for (std::size_t index = 0; index < m_children.size(); ++index)
        m_children[index]->MarkObsolete();
}

void TCompositeBlitter::DeleteChild(TBlitter* child)
{
    if (child == nullptr)
        return;
    const auto it = FindChild(child);
    if (it == m_children.end())
        return;
    // The entry is erased before the blitter is destroyed, so a ReleaseChild call made during its
    // destruction would find nothing and return.
    std::unique_ptr<TBlitter> owned = std::move(*it);
    m_children.erase(it);
    m_childrenChanged = true;
    Wake();
    owned.reset();
}

void TCompositeBlitter::DeleteObsoleteChildren()
{
    std::size_t index = 0;
    while (index < m_children.size()) {
        TBlitter* const child = m_children[index].get();
        if (!child->IsObsolete()) {
            ++index;
            continue;
        }
        m_dirtyArea = UniteRects(m_dirtyArea, child->GetHitRect());
        std::unique_ptr<TBlitter> owned = std::move(m_children[index]);
        // index stays as it is, since the next child moves into this slot.
        m_children.erase(m_children.begin() + std::ptrdiff_t(index));
        owned.reset();
    }
    // Set even when no child was obsolete, so an update in progress starts over in either case.
    m_childrenChanged = true;
    Wake();
    DeleteObsoleteBlitters();
}

bool TCompositeBlitter::IsInMotion() const
{
    if (IsAtRest())
        return false;
    if (TBlitter::IsInMotion())
        return true;
    for (const std::unique_ptr<TBlitter>& child : m_children) {
        if (!child->IsAtRest() && child->IsInMotion())
            return true;
    }
    return false;
}

TBlitter* TCompositeBlitter::FindByTag(const std::string& tag)
{
    // Composites are yielded so that their own tags can match. The walk does not enter a buffered
    // composite, so a recursive call searches its subtree, and does so before its own tag is
    // compared; a plain composite is compared before its children. An obsolete composite cannot
    // match, but its children still can.
    TBlitterTreeIterator walk(*this, true);
    while (walk.Next()) {
        TBlitter* const blitter = walk.GetCurrent();
        if (blitter->GetKind() == TBlitterKind::BufferedComposite) {
            if (TBlitter* found = static_cast<TCompositeBlitter*>(blitter)->FindByTag(tag))
                return found;
        }
        if (!blitter->IsObsolete() && blitter->GetTag() == tag)
            return blitter;
    }
    return nullptr;
}

void TCompositeBlitter::ReleaseChild(TBlitter* child)
{
    const auto it = FindChild(child);
    if (it == m_children.end())
        return;
    // Gives up ownership without deleting: the blitter is already dying, and erasing an owning
    // entry would delete it a second time.
    static_cast<void>(it->release());
    m_children.erase(it);
    m_childrenChanged = true;
    Wake();
}

} // namespace GFX
