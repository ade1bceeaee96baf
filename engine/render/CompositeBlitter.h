#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/render/Blitter.h"

namespace GFX {

// Holds an ordered list of child blitters and draws nothing itself: screens, groups of widgets and
// the whole screen are composites. Every frame it advances its children, takes out the obsolete
// ones, collects the screen area that removed children leave behind, and finds children by tag.
//
// Children are sorted by ascending depth: index 0 lies nearest the viewer, the last child at the
// bottom. Among equal depths the newest comes first.
class TCompositeBlitter : public TBlitter
{
public:
    TCompositeBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                      bool insertAtFront = false);
    // Deletes every child.
    ~TCompositeBlitter() override;

    // Advances the children and moves the obsolete ones to the obsolete list.
    void UpdateState(bool fullRedraw) override;
    // The union of the children's rects, unless the rect is fixed.
    void RecalcRect() override;
    void Draw(const TMyRect& /*clip*/) override {}
    void ClearDirty() override;
    void Show(int32_t milliseconds) override;
    void Hide(int32_t milliseconds) override;
    bool IsAlphaFixed() const override { return false; }
    void Reblit() override;
    // Hands the rectangle to every child.
    void AddDirtyRect(const TMyRect& rect) override;
    bool IsTransparent() const override { return false; }
    void SetSurface(TBlitSurface* surface) override;
    // Every child gets a clone of the fader.
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return 1.0f; }
    int32_t CountBlitters() const override;
    const char* GetClassName() const override { return "TCompositeBlitter"; }
    // The origin of the children: the composite's own position.
    virtual const TMyPoint& GetOriginRef() const { return GetPosition(); }

    // Takes ownership; inserts before all children when the child's insert-at-front flag is set,
    // otherwise before the first child of greater or equal depth.
    void AddChild(std::unique_ptr<TBlitter> child);
    // Takes a direct child out of the list and hands it back (null when it is no child); its area
    // is redrawn in the next reblit. The child is neither deleted nor marked.
    [[nodiscard]] std::unique_ptr<TBlitter> DetachChild(TBlitter* child);
    // Marks a direct child obsolete; false, and nothing changes, for any other blitter.
    bool RemoveChild(TBlitter* child);
    void RemoveAllChildren();
    // Deletes a direct child at once; its area is not redrawn. Null does nothing.
    void DeleteChild(TBlitter* child);
    // Deletes every obsolete child at once (their area is redrawn), then the obsolete list.
    void DeleteObsoleteChildren();
    // The first non-obsolete blitter of the subtree (this composite excluded) whose tag matches
    // exactly, in the order of the tree walk; null when there is none.
    TBlitter* FindByTag(const std::string& tag);

    bool IsInMotion() const override;
    bool IsSettled() const override;
    bool MayRest() const override;

    std::size_t GetChildCount() const { return m_children.size(); }
    TBlitter* GetChild(std::size_t index) const { return m_children[index].get(); }
    // The area that obsolete or deleted children left since the last redraw.
    const TMyRect& GetDirtyArea() const { return m_dirtyArea; }
    void ClearDirtyArea() { m_dirtyArea = TMyRect(); }
    bool IsDestroying() const { return m_destroying; }

private:
    friend class TBlitter;

    using TChildList = std::deque<std::unique_ptr<TBlitter>>;

    TChildList::iterator FindChild(const TBlitter* child);
    // Takes the child out of the list without deleting it (a blitter that dies while still listed).
    void ReleaseChild(TBlitter* child);

    TMyRect m_dirtyArea;
    bool m_destroying = false;
    bool m_childrenChanged = false;
    // Every child was at rest when the last advance ended.
    bool m_childrenAtRest = false;
    // The composite's screen origin moved in its last advance (its own position or a parent's), so
    // that every child's screen rect moved with it.
    bool m_originMoved = true;
    TChildList m_children;
};

} // namespace GFX
