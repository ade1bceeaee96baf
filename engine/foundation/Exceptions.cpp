/*
 * Puts the reporting of an error into the exception's own constructor, so the log line is written,
 * and for fatal errors the registered handler runs, before the throw unwinds the raiser's stack.
 * The handler sits in one atomic pointer that the setter, the getter and the fatal constructor
 * share.
 */
#include "engine/foundation/Exceptions.h"

#include <atomic>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Translation.h"

namespace {
std::atomic<GFX::FatalExceptionHandler> g_fatalHandler{nullptr};

// The German source text; the active catalog gives the player's language.
const char* const kOutOfDiskSpaceText =
    "Die Spielgrafiken konnten nicht extrahiert werden. M\xF6glicherweise steht auf auf der Festplatte nicht "
    "gen\xFCgend Platz zur Verf\xFCgung. Bitte machen Sie mindestens 200 MB Speicherplatz auf Ihrer Festplatte "
    "frei und versuchen Sie es erneut.";
} // namespace

void GFX::SetFatalExceptionHandler(GFX::FatalExceptionHandler handler)
{
    g_fatalHandler = handler;
}

GFX::FatalExceptionHandler GFX::GetFatalExceptionHandler()
{
    return g_fatalHandler;
}

TFatalException::TFatalException(const std::string& message) : TGeneralException(message)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine("FATAL EXCEPTION: " + message);
        log->Flush();
    }
    // The pointer is read once into a local, so a change to null between test and call cannot
    // matter.
    if (GFX::FatalExceptionHandler handler = g_fatalHandler)
        handler(message);
}

ParseException::ParseException(const std::string& message) : TGeneralException(message)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("ParseException occurred: " + message);
}

TOutOfDiskSpaceException::TOutOfDiskSpaceException() : ParseException(GFX::TranslateText(kOutOfDiskSpaceText)) {}
