#pragma once

#include "engine/resources/ResourceTable.h"

namespace GFX {

// Unloads the entry's resource and deletes it when the table owned it.
void DisposeEntry(TResourceTable::TEntry entry);

} // namespace GFX
