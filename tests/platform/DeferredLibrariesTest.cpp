#include "platform/DeferredLibraries.h"

#include <FreeImage.h>
#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Each case runs in a child of its own, where the image library has not been loaded yet (this test
// program does not link it), so that the call it makes is the library's first.
namespace {

// The child's exit code: 0 when the check holds, otherwise the number of the check that failed.
int RunInChild(int (*check)())
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool Mapped(const char* library)
{
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

bool ImageLibraryMapped()
{
    return Mapped("libfreeimage.so.3");
}

std::string g_message;

void DLL_CALLCONV KeepMessage(FREE_IMAGE_FORMAT, const char* message)
{
    g_message = message;
}

} // namespace

TEST(DeferredLibrariesTest, TheFirstCallLoadsTheLibraryAndGetsItsAnswer)
{
    EXPECT_EQ(RunInChild([] {
                  if (ImageLibraryMapped() || platform::IsDeferredLibraryLoaded(platform::DeferredLibrary::Image))
                      return 1;
                  char expected[32];
                  std::snprintf(expected, sizeof expected, "%d.%d.%d", FREEIMAGE_MAJOR_VERSION, FREEIMAGE_MINOR_VERSION,
                                FREEIMAGE_RELEASE_SERIAL);
                  if (std::strcmp(FreeImage_GetVersion(), expected) != 0)
                      return 2;
                  if (!ImageLibraryMapped() || !platform::IsDeferredLibraryLoaded(platform::DeferredLibrary::Image))
                      return 3;
                  // The other libraries stay where they are.
                  return platform::IsDeferredLibraryLoaded(platform::DeferredLibrary::ModuleMusic) ? 4 : 0;
              }),
              0);
}

// Six whole-number arguments fill every argument register; the first call must hand each on.
TEST(DeferredLibrariesTest, AFirstCallHandsOnEveryArgumentRegister)
{
    EXPECT_EQ(RunInChild([] {
                  FIBITMAP* bitmap =
                      FreeImage_Allocate(3, 2, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
                  if (bitmap == nullptr)
                      return 1;
                  const bool right = FreeImage_GetWidth(bitmap) == 3 && FreeImage_GetHeight(bitmap) == 2 &&
                                     FreeImage_GetBPP(bitmap) == 24;
                  FreeImage_Unload(bitmap);
                  return right ? 0 : 2;
              }),
              0);
}

// A call with variable arguments (the library formats only whole numbers and strings) reaches the
// function whole, and the action set up for the library's loading runs before it.
TEST(DeferredLibrariesTest, AFirstCallWithVariableArgumentsRunsAfterTheLoadingActions)
{
    EXPECT_EQ(RunInChild([] {
                  platform::WhenDeferredLibraryLoaded(platform::DeferredLibrary::Image,
                                                      [] { FreeImage_SetOutputMessage(&KeepMessage); });
                  if (!g_message.empty())
                      return 1;
                  FreeImage_OutputMessageProc(FIF_PNG, "%d %s of %d", 7, "rows", 12);
                  return g_message == "7 rows of 12" ? 0 : 2;
              }),
              0);
}

TEST(DeferredLibrariesTest, AnActionForALoadedLibraryRunsAtOnce)
{
    EXPECT_EQ(RunInChild([] {
                  FreeImage_GetVersion();
                  bool ran = false;
                  platform::WhenDeferredLibraryLoaded(platform::DeferredLibrary::Image, [&ran] { ran = true; });
                  return ran ? 0 : 1;
              }),
              0);
}

// SDL is linked in from its archive; its ALSA back end loads the sound library when SDL looks for a
// device, not with the program.
TEST(DeferredLibrariesTest, SdlsSoundBackEndLoadsItsLibraryWhenSdlLooksForADevice)
{
    EXPECT_EQ(RunInChild([] {
                  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
                  // The sound library tells of the missing card on the standard error, here nowhere.
                  const int nowhere = ::open("/dev/null", O_WRONLY);
                  if (nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0)
                      return 3;
                  if (Mapped("libasound.so.2") || Mapped("libpulse.so.0"))
                      return 1;
                  // No sound card is needed: looking for one is the first call.
                  const int started = SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE);
                  const bool loaded = Mapped("libasound.so.2") &&
                                      platform::IsDeferredLibraryLoaded(platform::DeferredLibrary::SoundAlsa);
                  if (started == 0)
                      SDL_Quit();
                  return loaded ? 0 : 2;
              }),
              0);
}

extern "C" void* __caca0_cv;

// The text-mode video driver reads the canvas its library made through the program's own variable,
// which the library, loaded at the driver's first call, fills in.
TEST(DeferredLibrariesTest, SdlsTextModeDriverDrawsThroughTheLibraryLoadedAtItsFirstCall)
{
    EXPECT_EQ(RunInChild([] {
                  ::setenv("SDL_VIDEODRIVER", "caca", 1);
                  // The plain driver writes its frames to the standard output, here nowhere.
                  ::setenv("CACA_DRIVER", "raw", 1);
                  const int nowhere = ::open("/dev/null", O_WRONLY);
                  if (nowhere < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0)
                      return 1;
                  if (Mapped("libcaca.so.0") || __caca0_cv != nullptr)
                      return 2;
                  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
                      return 3;
                  SDL_Surface* screen = SDL_SetVideoMode(64, 32, 32, 0);
                  if (screen == nullptr || !Mapped("libcaca.so.0") || __caca0_cv == nullptr)
                      return 4;
                  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 40, 40));
                  SDL_UpdateRect(screen, 0, 0, 0, 0);
                  SDL_Quit();
                  return 0;
              }),
              0);
}
