#pragma once

namespace GFX {

// How the engine reaches a service that stands above it (the game control, the game host for the
// widgets, the resource manager for the resources): the engine declares a small interface, the
// implementer registers itself here once it is ready and withdraws before it goes, and users ask
// Get(), which is null while nobody is registered, and do without then. This is the one way for
// such hooks; the engine services the game base owns stay Singleton<T>s.
template <class Interface> class TService
{
public:
    static Interface* Get() { return s_current; }

    // The newest registration wins.
    static void Register(Interface& implementation) { s_current = &implementation; }

    // Leaves a newer registration alone, so an old implementer going late cannot unhook its successor.
    static void Withdraw(const Interface& implementation)
    {
        if (s_current == &implementation)
            s_current = nullptr;
    }

private:
    static inline Interface* s_current = nullptr;
};

} // namespace GFX
