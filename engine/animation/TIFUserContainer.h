#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/animation/TIFUser.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

// A queue of time-interval users played one after the other; the front is the playing one. A
// blitter keeps one for its motors and one for its animators and updates them once per frame.
// The queue is never empty.
//
// Handlers run inside Update, Replace and the constructor and may call Replace or Enqueue on the
// same queue: users taken off the queue while any of these is in progress are kept alive until
// the outermost one returns, so no handler runs on, and no step touches, a deleted user. A
// handler must not destroy the queue itself.
class TTIFUserContainer
{
public:
    // Queues the first user and fires its started event. A null user throws std::invalid_argument.
    explicit TTIFUserContainer(std::unique_ptr<TTIFUser> first);
    TTIFUserContainer(const TTIFUserContainer&) = delete;
    TTIFUserContainer& operator=(const TTIFUserContainer&) = delete;
    // Deletes every user, from the back, without events.
    virtual ~TTIFUserContainer();

    // Cuts the playing user short: its removed event fires, every queued user is deleted without
    // further events, and the new user is queued and started.
    void Replace(std::unique_ptr<TTIFUser> user);
    // Appends the user without any event; it starts when it reaches the front.
    void Enqueue(std::unique_ptr<TTIFUser> user);
    // Once per frame: advances the front, moves on past finished users while successors wait,
    // gives a user that finished alone its follow-up, and applies the front's result.
    void Update(const TMyTime& time);

    TTIFUser& GetFront() const { return *m_queue.front(); }
    // The front is running, or more users wait behind it.
    bool IsBusy() const;
    std::size_t GetQueueLength() const { return m_queue.size(); }
    const TMyTime& GetLastUpdateTime() const { return m_lastUpdateTime; }

protected:
    // Takes the front user's result at the last update time (position, frame).
    virtual void ApplyFront() = 0;
    // A user that holds the finished one's end state; may be null for none.
    virtual std::unique_ptr<TTIFUser> CreateFollowUp(TTIFUser& finished) = 0;

private:
    class TDispatchScope;

    void Retire(std::unique_ptr<TTIFUser> user);
    void ReleaseRetired();

    std::deque<std::unique_ptr<TTIFUser>> m_queue;
    TMyTime m_lastUpdateTime;
    // Users taken off the queue while an operation (and its handlers) is still under way.
    std::vector<std::unique_ptr<TTIFUser>> m_retired;
    int m_dispatchDepth = 0;
};

} // namespace GFX
