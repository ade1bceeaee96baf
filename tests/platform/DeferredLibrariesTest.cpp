#include "platform/DeferredLibraries.h"

#include <FreeImage.h>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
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

bool ImageLibraryMapped()
{
    void* handle = ::dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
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
