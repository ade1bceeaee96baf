#include "engine/render/Blitter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/animation/StandingMotor.h"
#include "engine/animation/TIFUser.h"
#include "engine/render/BlitterFades.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/ReblitStrategy.h"

namespace GFX {

namespace {

constexpr int32_t kDisposeListenerPriority = 10;

std::unique_ptr<TBlitMotor> MotorOrStanding(std::unique_ptr<TBlitMotor> motor)
{
    if (motor)
        return motor;
    return std::make_unique<TStandingMotor>(TMyPoint(0, 0));
}

} // namespace

TBlitter::TBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                   bool insertAtFront)
    : m_depth(depth), m_insertAtFront(insertAtFront), m_frameTime(TMyTime::Now())
{
    std::unique_ptr<TBlitMotor> motor = MotorOrStanding(std::move(initialMotor));
    // Where the blitter will be at its first advance, so that coordinates asked before it are sane.
    m_position = motor->GetPositionAt(m_frameTime);
    m_previousPosition = m_position;
    m_motors.reset(new TBlitMotorContainer(std::move(motor)));
    if (parent != nullptr)
        parent->AddChild(std::unique_ptr<TBlitter>(this));
}

TBlitter::~TBlitter()
{
    // Only a blitter whose derived constructor threw is still listed here: its parent must not
    // delete it a second time.
    if (m_parent != nullptr && !m_parent->IsDestroying())
        m_parent->ReleaseChild(this);
    m_keyboard.Reset();
    m_mouseSignals.Reset();
    DisconnectAll(false);
}

void TBlitter::ClearDirty()
{
    m_dirtyArea.Empty();
    m_dirty = false;
}

void TBlitter::Show(int32_t milliseconds)
{
    if (GetAlpha() == 1.0f && IsShown())
        return;
    Wake();
    m_visible = true;
    if (milliseconds == 0) {
        m_dirty = true;
        SetAlpha(1.0f);
    } else {
        SetAlphaFader(MakeFader(milliseconds, RepeatMode::PlayOnce));
    }
}

void TBlitter::Hide(int32_t milliseconds)
{
    Wake();
    if (IsShown()) {
        KeepCurrentAreaForRedraw();
        // The vanished area must be redrawn by what lies behind, also for blitters whose alpha does
        // not change at once (a fader that has not moved yet, or no alpha at all).
        m_dirty = true;
        if (milliseconds == 0)
            SetAlpha(0.0f);
        else
            SetAlphaFader(MakeFader(milliseconds, RepeatMode::PlayOnceBackwards));
    }
    m_visible = false;
}

void TBlitter::Reblit()
{
    // Held for the call: the strategy may be replaced while it runs.
    const std::shared_ptr<TReblitStrategy> strategy = GetReblitStrategy();
    strategy->ReblitBlitter(*this);
}

void TBlitter::AddDirtyRect(const TMyRect& rect)
{
    Wake();
    m_dirtyArea.Add(rect, m_currentRect);
}

TBlitSurface* TBlitter::GetSurface() const
{
    return m_parent != nullptr ? m_parent->GetSurface() : nullptr;
}

TMyRect TBlitter::LocalToGlobalRect(const TMyRect& rect, bool excludeOwnPosition) const
{
    return TMyRect(LocalToGlobalPoint(rect.origin, excludeOwnPosition), rect.width, rect.height);
}

TMyPoint TBlitter::LocalToGlobalPoint(const TMyPoint& point, bool excludeOwnPosition) const
{
    TMyPoint global = point;
    if (!excludeOwnPosition)
        global = AddPoints(global, m_position);
    // Each parent converts for itself: a buffered group keeps its children in its buffer's coordinates.
    return m_parent != nullptr ? m_parent->LocalToGlobalPoint(global, false) : global;
}

void TBlitter::QueueAnimator(std::unique_ptr<TTIFUser> /*animator*/) {}

void TBlitter::AddTIFUser(std::unique_ptr<TTIFUser> /*user*/) {}

void TBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> /*fader*/) {}

void TBlitter::SetAlpha(float /*alpha*/) {}

void TBlitter::AdvanceTo(const TMyTime& time, bool fullRedraw)
{
    // A removed blitter stays as it was last drawn: what its animators and motors point at (the
    // pictures of a board fitted anew) may be gone before the obsolete list is emptied.
    if (m_obsolete)
        return;
    m_atRest = false;
    m_touched = false;
    if (m_frameTime == time) {
        // A second advance within one frame: what the first position covered must still be redrawn.
        KeepCurrentAreaForRedraw();
    } else {
        if (m_timers.IsDisposeDue(time))
            MarkObsolete();
        if (m_timers.TakeRefreshDue(time))
            SetDirty();
        m_frameTime = time;
        m_dirtyArea.SetPrevious(m_currentRect);
    }
    m_current = true;
    m_previousPosition = m_position;
    m_motors->Update(m_frameTime);
    m_position = m_motors->GetCurrentPosition();
    UpdateState(fullRedraw);
    RecalcRect();
    m_stale = false;
    if (m_parent != nullptr && m_parent->m_fixedRect)
        m_currentRect = IntersectRects(m_currentRect, m_parent->m_currentRect);
    m_atRest = !fullRedraw && !m_touched && MayRest() && IsSettled();
}

bool TBlitter::IsSettled() const
{
    return !m_dirty && !m_obsolete && m_position == m_previousPosition && m_dirtyArea.IsSettled(m_currentRect) &&
           !IsInMotion();
}

void TBlitter::Wake()
{
    m_touched = true;
    // A composite that is awake has awake parents: its parents came to rest only with all their children.
    for (TBlitter* blitter = this; blitter != nullptr && blitter->m_atRest; blitter = blitter->m_parent)
        blitter->m_atRest = false;
}

void TBlitter::WakeSubtree()
{
    Wake();
    if (m_kind == TBlitterKind::Plain)
        return;
    const auto& composite = static_cast<const TCompositeBlitter&>(*this);
    for (std::size_t index = 0; index < composite.GetChildCount(); ++index)
        composite.GetChild(index)->WakeSubtree();
}

bool TBlitter::IsInMotion() const
{
    return m_motors->IsBusy() || (m_timers.IsPending() && !m_obsolete);
}

TMyRect TBlitter::GetCurrentRect()
{
    if (m_stale && !m_fixedRect)
        AdvanceTo(TMyTime::Now(), true);
    return m_currentRect;
}

bool TBlitter::IsShown() const
{
    return m_visible && !m_obsolete && GetAlpha() != 0.0f;
}

void TBlitter::DrawIfShown(const TMyRect& clip)
{
    if (IsShown() && m_current)
        Draw(clip);
}

void TBlitter::SetPosition(const TMyPoint& point)
{
    m_motors->Enqueue(std::make_unique<TStandingMotor>(point));
    SetStale();
}

void TBlitter::AddMotor(std::unique_ptr<TBlitMotor> motor)
{
    m_motors->Replace(MotorOrStanding(std::move(motor)));
    SetStale();
}

TMyPoint TBlitter::GlobalToLocalPoint(const TMyPoint& point) const
{
    const TMyPoint origin = LocalToGlobalPoint(TMyPoint(0, 0), false);
    return TMyPoint(point.x - origin.x, point.y - origin.y);
}

TMyRect TBlitter::GlobalToLocalRect(const TMyRect& rect) const
{
    return TMyRect(GlobalToLocalPoint(rect.origin), rect.width, rect.height);
}

TMyRect TBlitter::GetLocalRect()
{
    const TMyRect rect = GetCurrentRect();
    const TMyPoint parentOrigin =
        m_parent != nullptr ? m_parent->LocalToGlobalPoint(TMyPoint(0, 0), false) : TMyPoint(0, 0);
    return OffsetRectBy(rect, -parentOrigin.x, -parentOrigin.y);
}

void TBlitter::SetFixedRect(const TMyRect& rect)
{
    m_currentRect = rect;
    m_fixedRect = true;
    Wake();
}

void TBlitter::SetParent(TCompositeBlitter* newParent)
{
    // A blitter on its way to deletion stays there.
    if (m_onObsoleteList)
        return;
    std::unique_ptr<TBlitter> self;
    if (m_parent != nullptr)
        self = m_parent->DetachChild(this);
    else
        self.reset(this);
    if (!self)
        return;
    if (newParent != nullptr) {
        newParent->AddChild(std::move(self));
    } else {
        // Without a new parent the blitter goes back to whoever made it.
        static_cast<void>(self.release());
    }
    SetDirty();
}

void TBlitter::SetDepth(int32_t depth)
{
    if (m_parent == nullptr)
        throw std::logic_error("TBlitter::SetDepth on a blitter without parent");
    m_depth = depth;
    if (m_onObsoleteList)
        return;
    TCompositeBlitter* const parent = m_parent;
    parent->AddChild(parent->DetachChild(this));
    SetDirty();
}

std::shared_ptr<TConnection> TBlitter::DisposeWhenFinished(TTIFUser& user)
{
    return user.ConnectEvent(
        kTIFEventFinished, this, [this](const TTIFEvent&) { MarkObsolete(); }, kDisposeListenerPriority);
}

void TBlitter::FadeOutDelayed(int32_t durationMilliseconds, int32_t delayMilliseconds)
{
    if (!IsShown() && IsAlphaFixed())
        return;
    SetAlphaFader(MakeDelayedFader(durationMilliseconds, delayMilliseconds, RepeatMode::PlayOnceBackwards));
}

void TBlitter::FadeInDelayed(int32_t durationMilliseconds, int32_t delayMilliseconds)
{
    SetAlphaFader(MakeDelayedFader(durationMilliseconds, delayMilliseconds, RepeatMode::PlayOnce));
}

TBlitter* TBlitter::GetRoot()
{
    TBlitter* root = this;
    while (root->m_parent != nullptr)
        root = root->m_parent;
    return root;
}

void TBlitter::AppendToObsoleteList(std::unique_ptr<TBlitter> blitter)
{
    blitter->m_onObsoleteList = true;
    TObsoleteBlitters::Append(std::move(blitter));
}

void TBlitter::ForgetParentOnObsoleteList(const TCompositeBlitter* parent)
{
    TObsoleteBlitters::ForEach([parent](TBlitter& blitter) {
        if (blitter.m_parent == parent)
            blitter.m_parent = nullptr;
    });
}

} // namespace GFX
