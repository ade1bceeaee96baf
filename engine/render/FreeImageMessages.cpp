#include "engine/render/FreeImageMessages.h"

#include <FreeImage.h>
#include <string>

#include "engine/foundation/LogFile.h"
#include "platform/DeferredLibraries.h"

namespace GFX {
namespace {
void DLL_CALLCONV OnFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    HandleFreeImageMessage(static_cast<int>(format), message);
}
} // namespace

void InstallFreeImageMessageHandler()
{
    // The image library loads at its first use, after the window has shown; the handler is in
    // place before that use.
    platform::WhenDeferredLibraryLoaded(platform::DeferredLibrary::Image,
                                        [] { FreeImage_SetOutputMessage(&OnFreeImageMessage); });
}

void HandleFreeImageMessage(int format, const char* message)
{
    TMainLogFile* log = TMainLogFile::GetSingleton();
    if (log == nullptr)
        return;
    const std::string text = message != nullptr ? message : "";
    // Two messages that come with files FreeImage still reads, and would only fill the log.
    if (text == "Zlib error : buffer error" || text.find("unknown bmp subtype with") != std::string::npos)
        return;
    const char* formatName = FreeImage_GetFormatFromFIF(static_cast<FREE_IMAGE_FORMAT>(format));
    log->WriteLine("\nFreeimage Error occured.\n"
                   "Format/Plugin: " +
                   std::string(formatName != nullptr ? formatName : "") + "\nError Message: " + text + "\n");
}

} // namespace GFX
