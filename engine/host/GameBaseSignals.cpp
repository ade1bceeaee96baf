/*
 * Creates the host's frame, second and activation signals and connects listeners to them; key and
 * mouse listeners go on to the input router, which makes its own signals when constructed. The
 * connect calls dereference the host's signals unchecked, so MakeSignals has to run first, as it
 * does in the constructor.
 */
#include "engine/host/GameBase.h"

#include <utility>

// The game base's signals: made once at start, then listened to by the states and widgets.

namespace GFX {

void TGameBase::MakeSignals()
{
    m_frameSignal = std::make_shared<TSignal0>();
    m_secondSignal = std::make_shared<TSignal0>();
    m_activationSignal = std::make_shared<TSignal1<bool>>();
}

// The router clamps a kind outside its range to the first or last signal, so -1 listens to kind 0.
std::shared_ptr<TConnection> TGameBase::ConnectKeyListener(TTrackableListener* listener,
                                                           std::function<void(TKeyEvent&)> handler, int keyKind)
{
    return m_input.ConnectKeyListener(listener, std::move(handler), keyKind);
}

std::shared_ptr<TConnection> TGameBase::ConnectMouseListener(TTrackableListener* listener,
                                                             std::function<void(TAbstractMouseEvent&)> handler,
                                                             int mouseKind)
{
    return m_input.ConnectMouseListener(listener, std::move(handler), mouseKind);
}

std::shared_ptr<TConnection> TGameBase::ConnectFrameListener(TTrackableListener* listener,
                                                             std::function<void()> handler)
{
    // DoFrame emits this while drawing is enabled, even when the tick presented nothing.
    return m_frameSignal->Connect(listener, std::move(handler));
}

std::shared_ptr<TConnection> TGameBase::ConnectSecondListener(TTrackableListener* listener,
                                                              std::function<void()> handler)
{
    // Emitted by the statistics step, which does not depend on drawing being enabled.
    return m_secondSignal->Connect(listener, std::move(handler));
}

std::shared_ptr<TConnection> TGameBase::ConnectActivationListener(TTrackableListener* listener,
                                                                  std::function<void(bool)> handler)
{
    return m_activationSignal->Connect(listener, std::move(handler));
}

} // namespace GFX
