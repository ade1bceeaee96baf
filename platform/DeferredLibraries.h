#pragma once

#include <functional>

// The image library, the music decoders and the libraries of SDL's sound back ends and text-mode video
// driver (with the dozens of libraries they bring) are not linked to the program: every function of theirs the program
// calls is a small entry point of its own that loads its library the first time one of them is called, looks up all of
// that library's functions at once and from then on jumps straight on. The program's own loading, before its window can
// show, no longer waits for them. The functions are listed in platform/DeferredEntries.inc.
//
// A library that cannot be loaded, or lacks a function, ends the program with a message that names it.
namespace platform {

enum class DeferredLibrary
{
    Image,
    ModuleMusic,
    OggVorbis,
    SoundAlsa,
    SoundPulseSimple,
    SoundPulse,
    TextVideo
};

constexpr DeferredLibrary kDeferredLibraries[] = {
    DeferredLibrary::Image,     DeferredLibrary::ModuleMusic,      DeferredLibrary::OggVorbis,
    DeferredLibrary::SoundAlsa, DeferredLibrary::SoundPulseSimple, DeferredLibrary::SoundPulse,
    DeferredLibrary::TextVideo};

// The file the dynamic loader opens for the library (its name as a program would list it as needed).
const char* DeferredLibraryFile(DeferredLibrary library);

// Whether the library has been loaded (by a first call of one of its functions).
bool IsDeferredLibraryLoaded(DeferredLibrary library);

// Runs the action once the library is loaded, before any function of it that was called returns:
// at once when it is loaded already. For set-up that must come before the library's first use (its
// message handler) without loading it early. The action may call the library's functions.
void WhenDeferredLibraryLoaded(DeferredLibrary library, std::function<void()> action);

} // namespace platform
