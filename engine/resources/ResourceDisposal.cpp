/*
 * Ends an entry already taken from its table: unload first, then delete and count only owned
 * resources.
 */
#include "engine/resources/ResourceDisposal.h"

#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

void DisposeEntry(TResourceTable::TEntry entry)
{
    entry.resource->Unload();
    if (entry.owned) {
        entry.owned.reset();
        NoteResourceDeleted();
    }
}

} // namespace GFX
