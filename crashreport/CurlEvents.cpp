/*
 * Defines the event types and constructors behind the transfer notifications. Each constructor
 * passes its class's own type to wxEvent, which is how a handler bound to that type receives the
 * event, and wxID_ANY because no window is the source.
 */
#include "crashreport/CurlEvents.h"

namespace crashreport {

wxDEFINE_EVENT(CurlProgressEventType, CurlProgressEvent);
wxDEFINE_EVENT(CurlBeginPerformEventType, CurlBeginPerformEvent);
wxDEFINE_EVENT(CurlEndPerformEventType, CurlEndPerformEvent);

// Registers the classes with wxWidgets' run-time type information, which creates objects by name
// through the default constructors; these must therefore exist.
wxIMPLEMENT_DYNAMIC_CLASS(CurlProgressEvent, wxEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CurlBeginPerformEvent, wxEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CurlEndPerformEvent, wxEvent);

CurlProgressEvent::CurlProgressEvent() : wxEvent(wxID_ANY, CurlProgressEventType) {}

CurlProgressEvent::CurlProgressEvent(const wxString& url, double downloadTotal, double downloadNow, double uploadTotal,
                                     double uploadNow)
    : wxEvent(wxID_ANY, CurlProgressEventType), url_(url), downloadTotal_(downloadTotal), downloadNow_(downloadNow),
      uploadTotal_(uploadTotal), uploadNow_(uploadNow)
{
}

CurlBeginPerformEvent::CurlBeginPerformEvent() : wxEvent(wxID_ANY, CurlBeginPerformEventType) {}

CurlBeginPerformEvent::CurlBeginPerformEvent(const wxString& url)
    : wxEvent(wxID_ANY, CurlBeginPerformEventType), url_(url)
{
}

CurlEndPerformEvent::CurlEndPerformEvent() : wxEvent(wxID_ANY, CurlEndPerformEventType) {}

CurlEndPerformEvent::CurlEndPerformEvent(const wxString& url, int responseCode)
    : wxEvent(wxID_ANY, CurlEndPerformEventType), url_(url), responseCode_(responseCode)
{
}

} // namespace crashreport
