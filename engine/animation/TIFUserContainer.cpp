/*
 * Plays the users it owns from the front of a deque, firing their events as each one starts,
 * finishes and leaves. Operations that fire events open a dispatch scope, because handlers may
 * call back into the queue. Users removed meanwhile move to a retired list, which is emptied when
 * the outermost scope closes. Update ends by having the subclass apply whichever user is then in
 * front.
 */
#include "engine/animation/TIFUserContainer.h"

#include <stdexcept>
#include <utility>

namespace GFX {

class TTIFUserContainer::TDispatchScope
{
public:
    explicit TDispatchScope(TTIFUserContainer& container) : m_container(container) { ++m_container.m_dispatchDepth; }
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;
    ~TDispatchScope()
    {
        // A Replace called by a handler during Update takes the depth from 2 to 1 and frees
        // nothing; the end of Update reaches 0.
        if (--m_container.m_dispatchDepth == 0)
            m_container.ReleaseRetired();
    }

private:
    TTIFUserContainer& m_container;
};

namespace {
std::unique_ptr<TTIFUser> Required(std::unique_ptr<TTIFUser> user)
{
    if (!user)
        throw std::invalid_argument("a time-interval queue takes no null user");
    return user;
}
} // namespace

TTIFUserContainer::TTIFUserContainer(std::unique_ptr<TTIFUser> first) : m_lastUpdateTime(TMyTime::Now())
{
    const TDispatchScope scope(*this);
    m_queue.push_back(Required(std::move(first)));
    // Fires before the constructor returns, so only listeners connected to the user beforehand
    // hear it.
    m_queue.back()->EmitEvent(kTIFEventStarted);
}

TTIFUserContainer::~TTIFUserContainer()
{
    while (!m_queue.empty())
        m_queue.pop_back();
    ReleaseRetired();
}

void TTIFUserContainer::Retire(std::unique_ptr<TTIFUser> user)
{
    if (m_dispatchDepth > 0)
        m_retired.push_back(std::move(user));
}

void TTIFUserContainer::ReleaseRetired()
{
    // In the order they left the queue. Taken out first: a destructor must not see a half-cleared list.
    std::vector<std::unique_ptr<TTIFUser>> retired = std::move(m_retired);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_retired.clear();
    for (std::unique_ptr<TTIFUser>& user : retired)
        user.reset();
}

void TTIFUserContainer::Replace(std::unique_ptr<TTIFUser> user)
{
    // Checked before any event or removal, so a null user leaves the queue as it was.
    user = Required(std::move(user));
    const TDispatchScope scope(*this);
    // If a handler calls Replace here, the user it puts in is removed by the loop below, and the
    // outer call's user ends up in front.
    m_queue.front()->EmitEvent(kTIFEventRemoved);
    while (!m_queue.empty()) {
        Retire(std::move(m_queue.back()));
        m_queue.pop_back();
    }
    m_queue.push_back(std::move(user));
    m_queue.back()->EmitEvent(kTIFEventStarted);
}

void TTIFUserContainer::Enqueue(std::unique_ptr<TTIFUser> user)
{
    m_queue.push_back(Required(std::move(user)));
}

void TTIFUserContainer::Update(const TMyTime& time)
{
    const TDispatchScope scope(*this);
    m_lastUpdateTime = time;
    m_queue.front()->Advance(time);

    // A handler may replace the front; each step checks that it still works on the same user.
    while (m_queue.size() > 1 && !m_queue.front()->IsRunning()) {
        TTIFUser* const finished = m_queue.front().get();
        finished->EmitEvent(kTIFEventFinished);
        if (m_queue.front().get() != finished)
            continue;
        finished->EmitEvent(kTIFEventRemoved);
        // The size test keeps the pop below from emptying the queue.
        if (m_queue.front().get() != finished || m_queue.size() < 2)
            continue;
        Retire(std::move(m_queue.front()));
        m_queue.pop_front();
        // The loop then tests this new front too, so several finished users can pass in one
        // update. Advance is not called on it until the next update.
        m_queue.front()->EmitEvent(kTIFEventStarted);
    }

    TTIFUser* const front = m_queue.front().get();
    if (!front->IsRunning()) {
        front->EmitEvent(kTIFEventFinished);
        // The finished user stays at the front for this update; the next one hands over.
        if (m_queue.size() == 1 && m_queue.front().get() == front && !front->IsNoFollowUp()) {
            std::unique_ptr<TTIFUser> followUp = CreateFollowUp(*front);
            // Appended without a started event, which fires when the next update brings it to the
            // front.
            if (followUp)
                m_queue.push_back(std::move(followUp));
        }
    }
    ApplyFront();
}

bool TTIFUserContainer::IsBusy() const
{
    return m_queue.size() > 1 || m_queue.front()->IsRunning();
}

} // namespace GFX
