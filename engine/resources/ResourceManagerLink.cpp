#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

namespace {
TResourceManagerLink* g_link = nullptr;
int64_t g_timeStamp = 0;
} // namespace

void SetResourceManagerLink(TResourceManagerLink* link)
{
    g_link = link;
}

TResourceManagerLink* GetResourceManagerLink()
{
    return g_link;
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
