/*
 * Makes and finds the sprites of fields, hints and hint blocks, each kept in the view slot of its
 * piece. A sprite builds nothing itself: asked for a blitter, it climbs from its piece to the
 * board and passes the request to the board's looks. Access to a mutable piece fills the slot when
 * needed, while const access only reads it.
 */
#include "game/boardview/BoardSprites.h"

#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

TBoardVisuals* VisualsOf(const TBoard* board)
{
    // Null for a missing board, for a board without looks and for looks of another kind, so
    // callers need a single check.
    return board != nullptr ? dynamic_cast<TBoardVisuals*>(board->GetLooks()) : nullptr;
}

TBoardVisuals* VisualsOf(const TRowHint& hint)
{
    return hint.GetLine() != nullptr ? VisualsOf(hint.GetLine()->GetBoard()) : nullptr;
}

// The sprite of a piece that was never shown: it has no blitter and makes none.
class TNoSprite final : public GFX::TVisibleGameObject
{
public:
    GFX::TBlitter* CreateBlitter(GFX::TCompositeBlitter*, int32_t, GFX::THotspot) override { return nullptr; }
};

const GFX::TVisibleGameObject& NoSprite()
{
    // One shared object answers for all pieces without a sprite, so the returned reference
    // outlives any piece.
    static const TNoSprite none;
    return none;
}

template <typename TSpriteOf, typename TPiece> GFX::TVisibleGameObject& SpriteIn(TPiece& piece)
{
    // Held by reference, so the assignment below fills the piece's own slot. An object of another
    // type in it is replaced and destroyed.
    std::unique_ptr<TViewSlot>& slot = piece.SpriteSlot();
    if (auto* sprite = dynamic_cast<TSpriteOf*>(slot.get()))
        return *sprite;
    auto sprite = std::make_unique<TSpriteOf>(piece);
    TSpriteOf& made = *sprite;
    slot = std::move(sprite);
    return made;
}

template <typename TSpriteOf, typename TPiece> const GFX::TVisibleGameObject& SpriteOf(const TPiece& piece)
{
    if (const auto* sprite = dynamic_cast<const TSpriteOf*>(piece.GetSpriteSlot()))
        return *sprite;
    return NoSprite();
}

} // namespace

GFX::TBlitter* TFieldSprite::CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor)
{
    TBoardVisuals* visuals = VisualsOf(m_field.GetBoard());
    return visuals != nullptr ? visuals->CreateFieldBlitter(m_field, parent, depth, anchor) : nullptr;
}

std::unique_ptr<GFX::TTIFUser> TFieldSprite::CreateAnimator()
{
    TBoardVisuals* visuals = VisualsOf(m_field.GetBoard());
    return visuals != nullptr ? visuals->CreateFieldAnimator(m_field) : nullptr;
}

GFX::TBlitter* THintSprite::CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor)
{
    TBoardVisuals* visuals = VisualsOf(m_hint);
    return visuals != nullptr ? visuals->CreateHintBlitter(m_hint, parent, depth, anchor) : nullptr;
}

bool THintSprite::Hide()
{
    // The blocks have sprites of their own, which hiding the hint's sprite alone would not reach.
    // The slot is checked first because Sprite would otherwise make a sprite just to hide it.
    for (THintBlockBase& block : m_hint.GetBlocks())
        if (block.GetSpriteSlot() != nullptr)
            Sprite(block).Hide();
    // The result speaks for the hint's own blitter; hidden blocks do not count.
    return TVisibleGameObject::Hide();
}

GFX::TBlitter* TBlockSprite::CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor)
{
    // A block reaches the board through its hint and the hint's line; a gap anywhere on that way
    // means no blitter.
    TBoardVisuals* visuals = m_block.GetHint() != nullptr ? VisualsOf(*m_block.GetHint()) : nullptr;
    return visuals != nullptr ? visuals->CreateBlockBlitter(m_block, parent, depth, anchor) : nullptr;
}

GFX::TVisibleGameObject& Sprite(TBoardField& field)
{
    return SpriteIn<TFieldSprite>(field);
}

TFieldSprite& FieldSpriteOf(TBoardField& field)
{
    // The cast holds because SpriteIn returns either a checked TFieldSprite or one it has just
    // made.
    return static_cast<TFieldSprite&>(SpriteIn<TFieldSprite>(field));
}

const TFieldSprite* FindFieldSprite(const TBoardField& field)
{
    return dynamic_cast<const TFieldSprite*>(field.GetSpriteSlot());
}

GFX::TVisibleGameObject& Sprite(TRowHint& hint)
{
    return SpriteIn<THintSprite>(hint);
}

GFX::TVisibleGameObject& Sprite(THintBlockBase& block)
{
    return SpriteIn<TBlockSprite>(block);
}

const GFX::TVisibleGameObject& Sprite(const TBoardField& field)
{
    return SpriteOf<TFieldSprite>(field);
}

const GFX::TVisibleGameObject& Sprite(const TRowHint& hint)
{
    return SpriteOf<THintSprite>(hint);
}

const GFX::TVisibleGameObject& Sprite(const THintBlockBase& block)
{
    return SpriteOf<TBlockSprite>(block);
}

void ShowAgain(GFX::TVisibleGameObject& sprite)
{
    // A sprite without a blitter stays hidden, so a changed piece never appears by accident.
    if (sprite.GetBlitter() != nullptr)
        sprite.Show(sprite.GetParentBlitter(), sprite.GetDepth(), sprite.GetAnchor());
}

void RemoveHintVisual(TBoardRow& line)
{
    if (line.GetHint())
        Sprite(*line.GetHint()).Hide();
}

void RecreateHintVisual(TBoardRow& line, GFX::TCompositeBlitter* parent)
{
    GFX::TVisibleGameObject& hint = Sprite(*line.GetHint());
    // The call is virtual, so the block numbers go as well and the hint is built anew from its
    // present blocks.
    hint.Hide();
    hint.Show(parent, 1000, GFX::THotspot::Centre);
}

} // namespace NoNo
