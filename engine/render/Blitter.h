#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/BlitMotor.h"
#include "engine/animation/BlitMotorContainer.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/render/BlitterTimers.h"
#include "engine/render/DirtyArea.h"
#include "engine/render/Hotspot.h"
#include "engine/render/KeyboardListeners.h"
#include "engine/render/MouseSignalChain.h"
#include "engine/render/ObsoleteBlitters.h"

namespace GFX {

class TBlitSurface;
class TCompositeBlitter;
class TTIFUser;

enum class TBlitterKind : int32_t
{
    Plain = 0,
    Composite = 1,
    // Draws its children into a buffer of its own; tree walks never enter it.
    BufferedComposite = 2,
};

// The base of every visible item. Items form a tree: composites hold ordered children and the root
// is the blit manager on the screen surface. A blitter's position comes from its queue of motors;
// it keeps the rectangles that the reblit strategies need to know what to redraw, and routes the
// tree's input to the widgets that listen for it. Main thread only, driven by the frame tick.
//
// Ownership: a blitter made with a parent belongs to that parent, which deletes it (at once, or
// through the obsolete list after MarkObsolete). A blitter without a parent belongs to whoever made
// it until SetParent hands it to a parent. Pointers to a blitter stay valid until it is deleted,
// which for a removed blitter is the next DeleteObsoleteBlitters.
class TBlitter : public TTrackableListener
{
public:
    // A null motor stands for a standing motor at (0, 0). With a parent, the blitter is added to it
    // at once (in its depth place, or before all siblings when insertAtFront is set).
    TBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
             bool insertAtFront = false);
    ~TBlitter() override;

    // Advances the blitter's own state (animation frame, alpha) to its frame time.
    virtual void UpdateState(bool fullRedraw) = 0;
    // Recomputes the current rect (screen coordinates).
    virtual void RecalcRect() = 0;
    // Draws the part of the blitter inside the screen rectangle onto the target surface.
    virtual void Draw(const TMyRect& clip) = 0;
    virtual void ClearDirty();
    virtual void Show(int32_t milliseconds);
    virtual void Hide(int32_t milliseconds);
    virtual bool IsAlphaFixed() const { return false; }
    // Hands the blitter to the current reblit strategy.
    virtual void Reblit();
    // The first rectangle after a redraw is kept whole; later ones are clipped to the current rect.
    virtual void AddDirtyRect(const TMyRect& rect);
    // Whether what lies below shows through.
    virtual bool IsTransparent() const = 0;
    // The parent's surface (the root has its own).
    virtual TBlitSurface* GetSurface() const;
    virtual TMyRect LocalToGlobalRect(const TMyRect& rect, bool excludeOwnPosition) const;
    // Adds the positions of the blitter (unless excluded) and of all its ancestors.
    virtual TMyPoint LocalToGlobalPoint(const TMyPoint& point, bool excludeOwnPosition) const;
    // Animated blitters queue the animator; the others drop it.
    virtual void QueueAnimator(std::unique_ptr<TTIFUser> animator);
    // Animated blitters replace their animator queue by the user; the others drop it.
    virtual void AddTIFUser(std::unique_ptr<TTIFUser> user);
    // Starts the removal: from now on the blitter is neither advanced nor drawn, and its parent takes
    // it out at its next update.
    virtual void MarkObsolete()
    {
        m_obsolete = true;
        Wake();
    }
    virtual void SetSurface(TBlitSurface* surface) = 0;
    virtual void SetTag(const std::string& tag) { m_tag = tag; }
    virtual TMyPoint GetMotorPosition() const { return m_motors->GetCurrentPosition(); }
    // The current rect, without bringing it up to date.
    virtual TMyRect GetHitRect() const { return m_currentRect; }
    // Blitters that fade keep the fader; the others drop it.
    virtual void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader);
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha() const { return 1.0f; }
    virtual int32_t CountBlitters() const { return 1; }
    // Something will change on screen without any input: a motor or animation still plays, or a
    // timed removal waits. The main loop rests only while no blitter is in motion.
    virtual bool IsInMotion() const;
    // The class name without namespace.
    virtual const char* GetClassName() const = 0;

    // Brings the blitter to a frame time: motors, own state, rectangle.
    void AdvanceTo(const TMyTime& time, bool fullRedraw);
    // Advances a stale blitter without a fixed rect to the frame clock first.
    TMyRect GetCurrentRect();
    // Visible, not obsolete, and alpha not 0.
    bool IsShown() const;
    void DrawIfShown(const TMyRect& clip);
    // Queues a standing motor at the point behind the running one; the point becomes the position
    // once the queue reaches it (the next AdvanceTo when the running motor has finished).
    void SetPosition(const TMyPoint& point);
    // Replaces the whole motor queue.
    void AddMotor(std::unique_ptr<TBlitMotor> motor);
    // The point of the current rect at the hotspot (right and bottom edges exclusive).
    TMyPoint GetHotspotPoint(THotspot hotspot) { return HotspotPoint(GetCurrentRect(), hotspot); }
    TMyPoint GlobalToLocalPoint(const TMyPoint& point) const;
    TMyRect GlobalToLocalRect(const TMyRect& rect) const;
    // The current rect relative to the parent's global position.
    TMyRect GetLocalRect();
    // The rect is kept as set: not recomputed from children, children are clipped to it, and
    // GetCurrentRect does not advance the blitter.
    void SetFixedRect(const TMyRect& rect);
    // Moves the blitter from its parent (or from whoever holds it, when it has none) to the new
    // parent, in its depth place. The old area is redrawn.
    void SetParent(TCompositeBlitter* newParent);
    // Re-sorts the blitter among its siblings. It must have a parent.
    void SetDepth(int32_t depth);
    // The first frame later than the frame clock plus the time marks the blitter obsolete.
    void DisposeAfter(int32_t milliseconds)
    {
        m_timers.DisposeAfter(milliseconds);
        Wake();
    }
    // The first frame at or after the frame clock plus the time marks the blitter changed, so that
    // what it shows then (the end of an animation or a fade) is drawn even when nothing else moves.
    void ScheduleRefresh(int32_t milliseconds)
    {
        m_timers.ScheduleRefresh(milliseconds);
        Wake();
    }
    const TMyTime& GetRefreshTime() const { return m_timers.GetRefreshTime(); }
    // Marks the blitter obsolete when the user ends (its event 0).
    std::shared_ptr<TConnection> DisposeWhenFinished(TTIFUser& user);
    // Fades out from delay to delay + duration from now, leaving the visible flag alone; only when
    // shown or already fading.
    void FadeOutDelayed(int32_t durationMilliseconds, int32_t delayMilliseconds);
    void FadeInDelayed(int32_t durationMilliseconds, int32_t delayMilliseconds);
    TBlitter* GetRoot();

    // Input (MouseSignalChain.h). Lower priorities run first; children hang on the parent's signal at
    // 2 × depth, so the child nearest the viewer is asked first, and widgets listen at 15000, after
    // their children. A kind outside 0 … 4 throws std::out_of_range.
    std::shared_ptr<TConnection> ConnectInteraction(TTrackableListener* listener, int32_t kind,
                                                    TInteractionHandler handler, int32_t priority)
    {
        return GetOrCreateInteractionSignal(kind).Connect(listener, std::move(handler), priority);
    }
    // Made on first use, and then hung on the parent's signal of the kind.
    TInteractionSignal& GetOrCreateInteractionSignal(int32_t kind) { return m_mouseSignals.GetOrCreate(*this, kind); }
    // Emits the signal of the event's kind when the blitter takes the event (MouseSignalChain.h).
    void DispatchInteraction(TUserInteractionEvent& event) { m_mouseSignals.Dispatch(*this, event); }
    // Tells the present key listeners that they lose the keyboard (key code 319), drops them, and
    // connects the new listener.
    std::shared_ptr<TConnection> GrabKeyboard(TTrackableListener* listener, TInteractionHandler handler)
    {
        return m_keyboard.Grab(this, m_visible, listener, std::move(handler));
    }
    // Emits a copy of the event, with this blitter as its source, to the key listeners.
    void EmitKeyEvent(const TKeyEvent& event)
    {
        if (m_visible)
            m_keyboard.Emit(this, event);
    }
    // Whether a listener (an edit field) holds the keyboard that EmitKeyEvent would reach.
    bool IsKeyboardHeld() const { return m_visible && m_keyboard.IsHeld(); }

    // Deletes every blitter waiting on the obsolete list (ObsoleteBlitters.h). The frame tick calls it first.
    static void DeleteObsoleteBlitters() { TObsoleteBlitters::DeleteAll(); }
    static std::size_t CountObsoleteBlitters() { return TObsoleteBlitters::Count(); }

    int32_t GetDepth() const { return m_depth; }
    const std::string& GetTag() const { return m_tag; }
    // The game object the creator drew this blitter for (a hint's number points at its block); not
    // owned, and nothing the engine reads.
    void SetUserReference(const void* reference) { m_userReference = reference; }
    const void* GetUserReference() const { return m_userReference; }
    TBlitterKind GetKind() const { return m_kind; }
    TCompositeBlitter* GetParent() const { return m_parent; }
    bool IsVisible() const { return m_visible; }
    bool IsCurrent() const { return m_current; }
    bool IsObsolete() const { return m_obsolete; }
    bool IsStale() const { return m_stale; }
    bool IsDirty() const { return m_dirty; }
    bool HasFixedRect() const { return m_fixedRect; }
    bool IsInsertAtFront() const { return m_insertAtFront; }
    const TMyTime& GetFrameTime() const { return m_frameTime; }
    const TMyTime& GetDisposeTime() const { return m_timers.GetDisposeTime(); }
    const TMyPoint& GetPosition() const { return m_position; }
    const TMyPoint& GetPreviousPosition() const { return m_previousPosition; }
    const TMyRect& GetPreviousRect() const { return m_dirtyArea.GetPrevious(); }
    const TMyRect& GetExtraDirtyRect() const { return m_dirtyArea.GetExtra(); }
    const TBlitMotorContainer& GetMotorContainer() const { return *m_motors; }
    // For queueing motors: the blitter is advanced again from the next frame on.
    TBlitMotorContainer& GetMotorContainer()
    {
        Wake();
        return *m_motors;
    }
    bool HasInteractionSignal(int32_t kind) const { return m_mouseSignals.Has(kind); }

    // The content changed and must be redrawn.
    void SetDirty()
    {
        m_dirty = true;
        Wake();
    }
    void SetStale()
    {
        m_stale = true;
        Wake();
    }

    // At rest: the last advance changed nothing, nothing of the blitter's own still plays, and nothing
    // has touched it since, so advancing it again would change nothing. Composites leave such children
    // alone (a large board is mostly still), and the reblit strategies pass them by. Only blitters
    // whose advance depends on nothing but their own queues, fades and children come to rest.
    bool IsAtRest() const { return m_atRest; }
    // Something changed the blitter from outside its advance: it and the composites above it are
    // advanced again from the next frame on.
    void Wake();
    // Wakes the blitter and everything below it (what they show may have changed without them being
    // told, e.g. resources replaced).
    void WakeSubtree();
    // For the reblit strategies: the area to redraw for this blitter in the current pass.
    void SetExtraDirtyRect(const TMyRect& rect) { m_dirtyArea.SetExtra(rect); }

protected:
    void SetKind(TBlitterKind kind) { m_kind = kind; }
    void SetCurrentRect(const TMyRect& rect) { m_currentRect = rect; }
    const TMyRect& GetStoredCurrentRect() const { return m_currentRect; }
    void SetVisible(bool visible)
    {
        m_visible = visible;
        Wake();
    }
    // Whether the blitter may come to rest at all: false unless its class says that its advance depends
    // on nothing but its own queues, fades and children (a class that says so checks that it is not a
    // derived one, which may look at more).
    virtual bool MayRest() const { return false; }
    // Whether nothing of the blitter's own (motors, animations, fades, timed removal or refresh, pending
    // redraw) still changes after its advance; composites add their children.
    virtual bool IsSettled() const;
    // Grows the previous rect to include the current one, so that a vanishing area is redrawn.
    void KeepCurrentAreaForRedraw() { m_dirtyArea.KeepForRedraw(m_currentRect); }
    void EmptyPreviousAndExtraDirtyRects() { m_dirtyArea.Empty(); }

private:
    friend class TCompositeBlitter;

    static void AppendToObsoleteList(std::unique_ptr<TBlitter> blitter);
    // The composite is being deleted: blitters it took out must not reach back to it.
    static void ForgetParentOnObsoleteList(const TCompositeBlitter* parent);

    int32_t m_depth;
    std::unique_ptr<TBlitMotorContainer> m_motors;
    TBlitterTimers m_timers;
    bool m_stale = true;
    bool m_dirty = true;
    bool m_atRest = false;
    // Touched (Wake) since its advance began: what changed is not seen by the advance's rest check.
    bool m_touched = false;
    std::string m_tag = "-1";
    const void* m_userReference = nullptr;
    TMouseSignalChain m_mouseSignals;
    TKeyboardListeners m_keyboard;
    bool m_insertAtFront;
    bool m_fixedRect = false;
    bool m_visible = true;
    bool m_current = false;
    bool m_obsolete = false;
    // Taken out of its parent and owned by the obsolete list until it is deleted.
    bool m_onObsoleteList = false;
    // Kept while the blitter waits on the obsolete list, so that it can still answer for its
    // coordinates; cleared when that parent is deleted first.
    TCompositeBlitter* m_parent = nullptr;
    TMyTime m_frameTime;
    TMyPoint m_position;
    TMyPoint m_previousPosition;
    TMyRect m_currentRect;
    TDirtyArea m_dirtyArea;
    TBlitterKind m_kind = TBlitterKind::Plain;
};

} // namespace GFX
