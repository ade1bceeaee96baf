/*
 * Declares three event classes that carry a transfer's progress, start and end to an event
 * handler. Each holds its own copy of the values, so it can be read after the transfer has moved
 * on.
 */
#pragma once

#include <wx/event.h>

namespace crashreport {

// Notifications a transfer can post to an event handler. They are queued, never sent: the handler's event loop
// delivers them after the (blocking) transfer.

class CurlProgressEvent : public wxEvent
{
public:
    // Needed by the dynamic class macro below, which can create an object without arguments.
    CurlProgressEvent();
    CurlProgressEvent(const wxString& url, double downloadTotal, double downloadNow, double uploadTotal,
                      double uploadNow);
    // wxWidgets copies events through this, so it must build the most derived type or the fields
    // below would be lost.
    wxEvent* Clone() const override { return new CurlProgressEvent(*this); }

    const wxString& GetURL() const { return url_; }
    double GetDownloadTotal() const { return downloadTotal_; }
    double GetDownloadNow() const { return downloadNow_; }
    double GetUploadTotal() const { return uploadTotal_; }
    double GetUploadNow() const { return uploadNow_; }

private:
    wxString url_;
    // Byte counts, exact as double up to 2^53. libcurl reports a total of 0 while the size is
    // unknown, so check before dividing by it.
    double downloadTotal_ = 0;
    double downloadNow_ = 0;
    double uploadTotal_ = 0;
    double uploadNow_ = 0;

    wxDECLARE_DYNAMIC_CLASS(CurlProgressEvent);
};

class CurlBeginPerformEvent : public wxEvent
{
public:
    CurlBeginPerformEvent();
    explicit CurlBeginPerformEvent(const wxString& url);
    wxEvent* Clone() const override { return new CurlBeginPerformEvent(*this); }

    const wxString& GetURL() const { return url_; }

private:
    wxString url_;

    wxDECLARE_DYNAMIC_CLASS(CurlBeginPerformEvent);
};

class CurlEndPerformEvent : public wxEvent
{
public:
    CurlEndPerformEvent();
    CurlEndPerformEvent(const wxString& url, int responseCode);
    wxEvent* Clone() const override { return new CurlEndPerformEvent(*this); }

    const wxString& GetURL() const { return url_; }
    int GetResponseCode() const { return responseCode_; }

private:
    wxString url_;
    int responseCode_ = -1;

    wxDECLARE_DYNAMIC_CLASS(CurlEndPerformEvent);
};

// Placed after the classes, because each type tag names the class its handlers receive.
wxDECLARE_EVENT(CurlProgressEventType, CurlProgressEvent);
wxDECLARE_EVENT(CurlBeginPerformEventType, CurlBeginPerformEvent);
wxDECLARE_EVENT(CurlEndPerformEventType, CurlEndPerformEvent);

} // namespace crashreport
