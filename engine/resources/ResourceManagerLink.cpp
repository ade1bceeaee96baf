/*
 * Holds the time stamp and the deletion count as file-local globals, so both work without a
 * manager object.
 */
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

namespace {
int64_t g_timeStamp = 0;
uint64_t g_deletions = 0;
} // namespace

void NoteResourceDeleted()
{
    ++g_deletions;
}

uint64_t GetResourceDeletionCount()
{
    return g_deletions;
}

void SetResourceTimeStamp(int64_t stamp)
{
    g_timeStamp = stamp;
}

int64_t GetResourceTimeStamp()
{
    return g_timeStamp;
}

} // namespace GFX
