#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/BlitMotor.h"
#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/animation/TIFUser.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"

namespace GFX {

// The base of game objects that appear through a blitter of their own (board fields, hints, hint
// blocks). The object lives in the game's model; its blitter lives in the screen's blitter tree,
// made on demand by the derived class. The base keeps the link between the two, asks the parent to
// remove the blitter when the object hides or dies, hands motors and animators to the blitter and
// routes alpha changes to it.
//
// The blitter belongs to the parent's tree; the object only refers to it. An object must not
// outlive its parent blitter while it is shown. Main thread only.
class TVisibleGameObject
{
public:
    TVisibleGameObject() = default;
    // Copies the parent and the anchor; the depth becomes the depth of the source's blitter (-1 when
    // the source is hidden). The copy starts hidden.
    TVisibleGameObject(const TVisibleGameObject& other);
    // Hides this object first, then copies as the copy constructor does.
    TVisibleGameObject& operator=(const TVisibleGameObject& other);
    // Removes the blitter as Hide does.
    virtual ~TVisibleGameObject();

    // A new blitter under the parent at the depth, with the motor and animator the object needs.
    // The caller (Show) stores it. Null leaves the object hidden.
    virtual TBlitter* CreateBlitter(TCompositeBlitter* parent, int32_t depth, THotspot anchor) = 0;
    // The animator for the object's current look; the base has none.
    virtual std::unique_ptr<TTIFUser> CreateAnimator();
    // Asks the parent to remove the blitter (it goes at the parent's next update) and forgets it;
    // false when the object was hidden already.
    virtual bool Hide();
    // A fading blitter stops its fade at the alpha; a composite passes it to its children.
    virtual void SetAlpha(float alpha);
    // A fading blitter takes the function as its alpha fader; a composite gives each child a copy.
    // Without such a blitter the function is dropped.
    virtual void SetFactorizer(std::unique_ptr<TTimeIntervalFactorizer> function);

    // Hides the object, then keeps the blitter that CreateBlitter makes for the three values.
    void Show(TCompositeBlitter* parent, int32_t depth, THotspot anchor);
    // Connects the binding (when given) to the motor and stores the context word in it; then queues
    // the motor behind the running one, so it starts when that ends. Hidden: the motor is dropped.
    void AddMotor(std::unique_ptr<TTIFEventListenerStruct> binding, std::unique_ptr<TBlitMotor> motor,
                  uint32_t context);
    // As AddMotor, but the animator cuts the running animation short and starts at once.
    void AddAnimator(std::unique_ptr<TTIFEventListenerStruct> binding, std::unique_ptr<TTIFUser> animator,
                     uint32_t context);
    // Shown, and the front animator of an image blitter is running or more animators wait.
    bool IsAnimating() const;
    // The point of the blitter's current rectangle at the anchor. Only while shown.
    TMyPoint GetPosition(THotspot anchor) const;
    // The blitter's current rectangle; an empty one at (0, 0) while hidden.
    TMyRect GetRect() const;

    TBlitter* GetBlitter() const { return m_blitter; }
    TCompositeBlitter* GetParentBlitter() const { return m_parent; }
    THotspot GetAnchor() const { return m_anchor; }
    int32_t GetDepth() const { return m_depth; }

protected:
    void SetParentBlitter(TCompositeBlitter* parent) { m_parent = parent; }
    void SetAnchor(THotspot anchor) { m_anchor = anchor; }
    void SetDepth(int32_t depth) { m_depth = depth; }

private:
    // Hide without the virtual call (the destructor's part).
    bool RemoveBlitter();

    TCompositeBlitter* m_parent = nullptr;
    THotspot m_anchor = THotspot::Centre;
    int32_t m_depth = 0;
    TBlitter* m_blitter = nullptr;
};

} // namespace GFX
