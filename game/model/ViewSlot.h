#pragma once

namespace NoNo {

// What the board's view keeps on a piece of the model (the board's place on the screen, a field's
// sprite). The model only owns it, so it goes with the piece; what it holds is the view's business.
class TViewSlot
{
public:
    TViewSlot() = default;
    TViewSlot(const TViewSlot&) = delete;
    TViewSlot& operator=(const TViewSlot&) = delete;
    virtual ~TViewSlot() = default;
};

} // namespace NoNo
