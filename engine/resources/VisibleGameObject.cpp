/*
 * Keeps a game object and the blitter that shows it in step. Show stores the blitter that the
 * derived class makes, and RemoveBlitter takes it away again for hiding, assignment and
 * destruction. Alpha changes, motors and animators go straight to the current blitter and are not
 * remembered, so what a hidden object receives is lost and must be given again after the next
 * Show. Parent, anchor and depth survive hiding.
 */
#include "engine/resources/VisibleGameObject.h"

#include "engine/render/TransparentObject.h"
#include "engine/resources/DIBBlitter.h"

namespace GFX {

namespace {
void ConnectAndStoreContext(std::unique_ptr<TTIFEventListenerStruct> binding, TTIFUser& user, uint32_t context)
{
    if (binding)
        user.ConnectEvent(*binding);
    user.SetContext(context);
}
} // namespace

// The blitter pointer is left at its null default, because two objects holding one blitter would
// both try to remove it. The depth comes from the blitter, not from m_depth: a source shown at 7
// and then hidden still holds 7, yet its copy gets -1.
TVisibleGameObject::TVisibleGameObject(const TVisibleGameObject& other)
    : m_parent(other.m_parent), m_anchor(other.m_anchor),
      m_depth(other.m_blitter != nullptr ? other.m_blitter->GetDepth() : -1)
{
}

TVisibleGameObject& TVisibleGameObject::operator=(const TVisibleGameObject& other)
{
    if (this == &other)
        return *this;
    // Must run before m_parent changes, since the old blitter has to be removed from the old
    // parent.
    RemoveBlitter();
    m_parent = other.m_parent;
    m_anchor = other.m_anchor;
    m_depth = other.m_blitter != nullptr ? other.m_blitter->GetDepth() : -1;
    return *this;
}

TVisibleGameObject::~TVisibleGameObject()
{
    RemoveBlitter();
}

std::unique_ptr<TTIFUser> TVisibleGameObject::CreateAnimator()
{
    return nullptr;
}

bool TVisibleGameObject::Hide()
{
    return RemoveBlitter();
}

bool TVisibleGameObject::RemoveBlitter()
{
    if (m_blitter == nullptr)
        return false;
    if (m_parent != nullptr)
        m_parent->RemoveChild(m_blitter);
    else
        m_blitter->MarkObsolete();
    // Cleared on both paths, so a second call returns false instead of removing the same blitter
    // twice.
    m_blitter = nullptr;
    return true;
}

void TVisibleGameObject::SetAlpha(float alpha)
{
    // The cast of a null pointer gives null, so a hidden object passes through both branches
    // without effect.
    if (auto* transparent = dynamic_cast<TTransparentObject*>(m_blitter)) {
        transparent->StoreTargetAlpha(alpha);
        m_blitter->SetStale();
    } else if (auto* composite = dynamic_cast<TCompositeBlitter*>(m_blitter)) {
        composite->SetAlpha(alpha);
    }
}

void TVisibleGameObject::SetFactorizer(std::unique_ptr<TTimeIntervalFactorizer> function)
{
    if (auto* transparent = dynamic_cast<TTransparentObject*>(m_blitter)) {
        transparent->InstallAlphaFader(std::move(function));
        m_blitter->SetStale();
    } else if (auto* composite = dynamic_cast<TCompositeBlitter*>(m_blitter)) {
        composite->SetAlphaFader(std::move(function));
    }
}

void TVisibleGameObject::Show(TCompositeBlitter* parent, int32_t depth, THotspot anchor)
{
    Hide();
    m_parent = parent;
    m_depth = depth;
    m_anchor = anchor;
    // The three fields are already set when CreateBlitter runs, but m_blitter is stored only after
    // it returns. A motor or animator for the new blitter must therefore be attached to it
    // directly there, not through AddMotor or AddAnimator.
    m_blitter = CreateBlitter(parent, depth, anchor);
}

void TVisibleGameObject::AddMotor(std::unique_ptr<TTIFEventListenerStruct> binding, std::unique_ptr<TBlitMotor> motor,
                                  uint32_t context)
{
    if (!motor)
        return;
    ConnectAndStoreContext(std::move(binding), *motor, context);
    if (m_blitter == nullptr)
        return;
    m_blitter->GetMotorContainer().Enqueue(std::move(motor));
    m_blitter->SetStale();
}

void TVisibleGameObject::AddAnimator(std::unique_ptr<TTIFEventListenerStruct> binding,
                                     std::unique_ptr<TTIFUser> animator, uint32_t context)
{
    if (!animator)
        return;
    ConnectAndStoreContext(std::move(binding), *animator, context);
    if (m_blitter == nullptr)
        return;
    m_blitter->AddTIFUser(std::move(animator));
    m_blitter->SetStale();
}

bool TVisibleGameObject::IsAnimating() const
{
    const auto* image = dynamic_cast<const TDIBBlitter*>(m_blitter);
    if (image == nullptr)
        return false;
    const TBlitAnimatorContainer& animators = image->GetAnimatorContainer();
    // The length includes the front animator, so 1 means that nothing waits behind it.
    return animators.GetFront().IsRunning() || animators.GetQueueLength() > 1;
}

TMyPoint TVisibleGameObject::GetPosition(THotspot anchor) const
{
    return m_blitter->GetHotspotPoint(anchor);
}

TMyRect TVisibleGameObject::GetRect() const
{
    if (m_blitter == nullptr)
        return TMyRect();
    return m_blitter->GetCurrentRect();
}

} // namespace GFX
