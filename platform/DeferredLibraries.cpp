#include "platform/DeferredLibraries.h"

#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// Each entry point jumps through its slot. A slot first holds a stub that puts the slot's address
// in %r11 and goes to marrowdale_deferred_bind, which keeps the caller's argument registers (and
// %rax, the vector register count of a call with variable arguments), asks
// marrowdale_deferred_resolve for the function and jumps there as if called directly. The slots lie
// one after another in their own section, starting at marrowdale_deferred_slots, in the order of
// the list, so a slot's place in the section is its entry's place in the list.
asm(".pushsection .data.marrowdale_deferred,\"aw\",@progbits\n"
    ".p2align 3\n"
    ".hidden marrowdale_deferred_slots\n"
    ".globl marrowdale_deferred_slots\n"
    "marrowdale_deferred_slots:\n"
    ".popsection\n"
    ".pushsection .text.marrowdale_deferred,\"ax\",@progbits\n"
    ".p2align 4\n"
    ".type marrowdale_deferred_bind,@function\n"
    "marrowdale_deferred_bind:\n"
    "    pushq %rbp\n"
    "    movq %rsp, %rbp\n"
    "    pushq %rdi\n"
    "    pushq %rsi\n"
    "    pushq %rdx\n"
    "    pushq %rcx\n"
    "    pushq %r8\n"
    "    pushq %r9\n"
    "    pushq %rax\n"
    "    pushq %r11\n"
    "    subq $128, %rsp\n"
    "    movdqu %xmm0, 0(%rsp)\n"
    "    movdqu %xmm1, 16(%rsp)\n"
    "    movdqu %xmm2, 32(%rsp)\n"
    "    movdqu %xmm3, 48(%rsp)\n"
    "    movdqu %xmm4, 64(%rsp)\n"
    "    movdqu %xmm5, 80(%rsp)\n"
    "    movdqu %xmm6, 96(%rsp)\n"
    "    movdqu %xmm7, 112(%rsp)\n"
    "    movq %r11, %rdi\n"
    "    call marrowdale_deferred_resolve\n"
    "    movq %rax, %r11\n"
    "    movdqu 0(%rsp), %xmm0\n"
    "    movdqu 16(%rsp), %xmm1\n"
    "    movdqu 32(%rsp), %xmm2\n"
    "    movdqu 48(%rsp), %xmm3\n"
    "    movdqu 64(%rsp), %xmm4\n"
    "    movdqu 80(%rsp), %xmm5\n"
    "    movdqu 96(%rsp), %xmm6\n"
    "    movdqu 112(%rsp), %xmm7\n"
    "    addq $136, %rsp\n"
    "    popq %rax\n"
    "    popq %r9\n"
    "    popq %r8\n"
    "    popq %rcx\n"
    "    popq %rdx\n"
    "    popq %rsi\n"
    "    popq %rdi\n"
    "    popq %rbp\n"
    "    jmp *%r11\n"
    ".size marrowdale_deferred_bind, .-marrowdale_deferred_bind\n"
    ".popsection\n");

#define DEFERRED_ENTRY(library, name)                                                                                  \
    asm(".pushsection .data.marrowdale_deferred,\"aw\",@progbits\n"                                                    \
        "marrowdale_deferred_slot_" #name ":\n"                                                                        \
        "    .quad marrowdale_deferred_stub_" #name "\n"                                                               \
        ".popsection\n"                                                                                                \
        ".pushsection .text.marrowdale_deferred,\"ax\",@progbits\n"                                                    \
        ".p2align 4\n"                                                                                                 \
        ".globl " #name "\n"                                                                                           \
        ".hidden " #name "\n"                                                                                          \
        ".type " #name ",@function\n" #name ":\n"                                                                      \
        "    jmp *marrowdale_deferred_slot_" #name "(%rip)\n"                                                          \
        ".size " #name ", .-" #name "\n"                                                                               \
        "marrowdale_deferred_stub_" #name ":\n"                                                                        \
        "    leaq marrowdale_deferred_slot_" #name "(%rip), %r11\n"                                                    \
        "    jmp marrowdale_deferred_bind\n"                                                                           \
        ".popsection\n");
#include "platform/DeferredEntries.inc"
#undef DEFERRED_ENTRY

namespace {

using platform::DeferredLibrary;

struct LibraryFile
{
    std::once_flag loaded;
    std::mutex lock;
    bool ready = false;
    std::vector<std::function<void()>> whenLoaded;
};

constexpr std::size_t kLibraryCount = std::size(platform::kDeferredLibraries);

LibraryFile& File(DeferredLibrary library)
{
    static std::array<LibraryFile, kLibraryCount> files;
    return files[std::size_t(library)];
}

struct Entry
{
    DeferredLibrary library;
    const char* name;
};

#define DEFERRED_ENTRY(library, name) Entry{DeferredLibrary::library, #name},
constexpr Entry kEntries[] = {
#include "platform/DeferredEntries.inc"
};
#undef DEFERRED_ENTRY

[[noreturn]] void GiveUp(const char* file, const char* what, const char* detail)
{
    std::fprintf(stderr, "marrowdale: the library %s %s (%s); reinstall the game's libraries (tools/install-deps.sh)\n",
                 file, what, detail != nullptr ? detail : "no reason given");
    std::_Exit(1);
}

void Load(DeferredLibrary library, void** slots)
{
    LibraryFile& file = File(library);
    std::call_once(file.loaded, [&] {
        // Kept for the rest of the process: its functions stay in use until the end.
        const char* name = platform::DeferredLibraryFile(library);
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            GiveUp(name, "cannot be loaded", dlerror());
        for (std::size_t index = 0; index < std::size(kEntries); ++index) {
            if (kEntries[index].library != library)
                continue;
            void* function = dlsym(handle, kEntries[index].name);
            if (function == nullptr)
                GiveUp(name, "lacks a function the game calls", kEntries[index].name);
            __atomic_store_n(&slots[index], function, __ATOMIC_RELEASE);
        }
        std::vector<std::function<void()>> actions;
        {
            const std::lock_guard hold(file.lock);
            file.ready = true;
            actions.swap(file.whenLoaded);
        }
        for (const std::function<void()>& action : actions)
            action();
    });
}

} // namespace

extern "C" {
extern void* marrowdale_deferred_slots[];

// The text-mode video library's canvas and display of its older interface, which SDL's driver reads
// directly. The program holds them and exports them (the link option in platform/CMakeLists.txt), so
// that the library, once loaded, fills in these and not copies of its own.
__attribute__((visibility("default"), used)) void* __caca0_cv = nullptr;
__attribute__((visibility("default"), used)) void* __caca0_dp = nullptr;

// The function behind a slot, its library loaded first; called by the entry points' stub.
__attribute__((visibility("hidden"), used)) void* marrowdale_deferred_resolve(void** slot)
{
    const std::ptrdiff_t index = slot - marrowdale_deferred_slots;
    if (index < 0 || std::size_t(index) >= std::size(kEntries))
        std::abort();
    Load(kEntries[index].library, marrowdale_deferred_slots);
    return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}
}

namespace platform {

const char* DeferredLibraryFile(DeferredLibrary library)
{
    switch (library) {
    case DeferredLibrary::Image:
        return "libfreeimage.so.3";
    case DeferredLibrary::ModuleMusic:
        return "libopenmpt.so.0";
    case DeferredLibrary::OggVorbis:
        return "libvorbisfile.so.3";
    case DeferredLibrary::SoundAlsa:
        return "libasound.so.2";
    case DeferredLibrary::SoundPulseSimple:
        return "libpulse-simple.so.0";
    case DeferredLibrary::SoundPulse:
        return "libpulse.so.0";
    case DeferredLibrary::TextVideo:
        return "libcaca.so.0";
    }
    return "";
}

bool IsDeferredLibraryLoaded(DeferredLibrary library)
{
    LibraryFile& file = File(library);
    const std::lock_guard hold(file.lock);
    return file.ready;
}

void WhenDeferredLibraryLoaded(DeferredLibrary library, std::function<void()> action)
{
    LibraryFile& file = File(library);
    {
        const std::lock_guard hold(file.lock);
        if (!file.ready) {
            file.whenLoaded.push_back(std::move(action));
            return;
        }
    }
    action();
}

} // namespace platform
