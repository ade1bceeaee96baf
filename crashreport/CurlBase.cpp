/*
 * Runs blocking libcurl transfers and captures what comes back within fixed bounds.
 * ApplyHandleDefaults resets the handle, clears the previous answer and sets the callbacks,
 * limits, credentials, proxy and headers; a derived class then adds its URL and body and calls
 * Perform. During the transfer libcurl calls the static functions here with the object as their
 * data, and they fill the answer, the trace and the problem state. Perform weighs libcurl's result
 * against that state, since a body cut at its bound still counts as a finished transfer.
 */
#include "crashreport/CurlBase.h"

#include "crashreport/CurlEvents.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

#include <wx/event.h>

namespace crashreport {

namespace {
// The once_flag lets several objects be constructed on different threads while the global set-up
// runs a single time.
void InitialiseLibcurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* DebugPrefix(curl_infotype kind)
{
    switch (kind) {
    case CURLINFO_TEXT:
        return "Text: ";
    case CURLINFO_HEADER_IN:
        return "Header in: ";
    case CURLINFO_HEADER_OUT:
        return "Header out: ";
    case CURLINFO_DATA_IN:
        return "Data in: ";
    case CURLINFO_DATA_OUT:
        return "Data out: ";
    case CURLINFO_SSL_DATA_IN:
        return "SSL Data in: ";
    case CURLINFO_SSL_DATA_OUT:
        return "SSL Data out: ";
    case CURLINFO_END:
        return "End: ";
    }
    return nullptr;
}

// These kinds carry raw blocks, which the trace shortens; the other kinds are kept at full length.
bool IsData(curl_infotype kind)
{
    return kind == CURLINFO_DATA_IN || kind == CURLINFO_DATA_OUT || kind == CURLINFO_SSL_DATA_IN ||
           kind == CURLINFO_SSL_DATA_OUT;
}

// The trace keeps whole lines while it has room; of the data sent or received only the start of each block.
int CurlDebugToStream(CURL*, curl_infotype kind, char* data, size_t size, void* stream)
{
    const char* prefix = DebugPrefix(kind);
    if (!prefix || !stream)
        return 0;
    // A 5000-byte block received becomes "Data in: ", its first 1024 bytes, " [5000 bytes]" and a
    // newline, 1047 bytes in all. An entry that does not fit is dropped whole, though a shorter
    // one after it may still fit.
    std::string& trace = *static_cast<std::string*>(stream);
    const std::size_t kept = IsData(kind) ? std::min(size, CurlBase::MaxTracedDataBytes) : size;
    const std::string cut = kept < size ? " [" + std::to_string(size) + " bytes]" : std::string();
    if (trace.size() + std::strlen(prefix) + kept + cut.size() + 1 > CurlBase::MaxDebugTraceBytes)
        return 0;
    trace += prefix;
    trace.append(data, kept);
    trace += cut;
    trace += '\n';
    return 0;
}
} // namespace

int CurlBase::CurlProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                           curl_off_t uploadNow)
{
    const auto& transfer = *static_cast<const CurlBase*>(self);
    // wxQueueEvent takes ownership of the event, hence the plain new.
    if (transfer.eventHandler_ && transfer.sendProgressEvents_)
        wxQueueEvent(transfer.eventHandler_,
                     new CurlProgressEvent(wxString(), static_cast<double>(downloadTotal),
                                           static_cast<double>(downloadNow), static_cast<double>(uploadTotal),
                                           static_cast<double>(uploadNow)));
    // Any value but 0 makes libcurl abort the transfer.
    return transfer.continueCheck_ && !transfer.continueCheck_() ? 1 : 0;
}

size_t CurlBase::CurlHeaderToString(char* data, size_t size, size_t count, void* self)
{
    auto& transfer = *static_cast<CurlBase*>(self);
    const size_t bytes = size * count;
    // The bound covers the headers of all answers in one transfer together, including interim ones
    // and those before an authentication retry. With 16300 bytes held, a line of 100 would make
    // 16400, over the 16384 allowed, and the transfer ends.
    if (transfer.responseHeader_.size() + bytes > MaxResponseHeaderBytes) {
        transfer.problem_ = Problem::AnswerHeaderTooLong;
        // Anything but the given size makes libcurl abort the transfer.
        return 0;
    }
    // libcurl hands over one header line per call, so a status line opens a new header and an
    // empty line closes it. Perform relies on headerComplete_ to tell whether a header was still
    // arriving.
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0)
        transfer.headerComplete_ = false;
    else if (line == "\r\n" || line == "\n")
        transfer.headerComplete_ = true;
    transfer.responseHeader_.append(line);
    return bytes;
}

size_t CurlBase::CurlBodyToString(char* data, size_t size, size_t count, void* self)
{
    auto& transfer = *static_cast<CurlBase*>(self);
    const size_t bytes = size * count;
    // Cannot wrap below zero, because the body never grows past the bound. With 16000 bytes held,
    // room is 384: a block of 1000 adds its first 384 bytes, marks the body as cut and stops the
    // transfer. A block that fits exactly is accepted.
    const std::size_t room = MaxResponseBodyBytes - transfer.responseBody_.size();
    transfer.responseBody_.append(data, std::min(bytes, room));
    if (bytes <= room)
        return bytes;
    transfer.responseBodyCut_ = true;
    return 0;
}

// A handle that cannot be created does not throw here; HasHandle reports it and Perform then
// returns false.
CurlBase::CurlBase(const std::string& baseUrl, const std::string& userName, const std::string& password,
                   wxEvtHandler* eventHandler, bool sendProgressEvents, bool sendBeginEndEvents)
    : baseUrl_(baseUrl), currentUrl_(baseUrl), userName_(userName), password_(password), eventHandler_(eventHandler),
      sendProgressEvents_(sendProgressEvents), sendBeginEndEvents_(sendBeginEndEvents)
{
    InitHandle();
}

CurlBase::~CurlBase()
{
    // The handle goes first, as it may still refer to the header list. SetOption does nothing
    // without a handle, so ClearHeaders then only frees the list.
    CleanupHandle();
    // Not through the virtual slot: the derived part is already gone.
    CurlBase::ClearHeaders();
}

bool CurlBase::GetInfo(CURLINFO info, long* answer) const
{
    // libcurl writes through the pointer with the type that the info kind implies, so any kind
    // other than long is refused before it could write something else into answer.
    if (!handle_ || !answer || (info & CURLINFO_TYPEMASK) != CURLINFO_LONG)
        return false;
    return curl_easy_getinfo(handle_.get(), info, answer) == CURLE_OK;
}

bool CurlBase::InitHandle()
{
    if (handle_)
        return false;
    InitialiseLibcurlOnce();
    handle_.reset(curl_easy_init());
    return handle_ != nullptr;
}

bool CurlBase::CleanupHandle()
{
    handle_.reset();
    return true;
}

// Clears the options but keeps the handle with its live connections and cookies, so a later
// transfer can reuse them.
bool CurlBase::ResetHandle()
{
    if (handle_)
        curl_easy_reset(handle_.get());
    return true;
}

void CurlBase::SetTimeouts(long connectSeconds, long totalSeconds)
{
    connectTimeoutSeconds_ = connectSeconds;
    totalTimeoutSeconds_ = totalSeconds;
}

bool CurlBase::ApplyHandleDefaults()
{
    if (!handle_)
        return false;
    // Options of the previous transfer must not leak into this one. ResetResponse also empties
    // currentUrl_, so a derived class sets its URL after this call.
    ResetHandle();
    ResetResponse();

    // From here on the first refused option stops the rest through ok. libcurl keeps the error
    // buffer's address without copying, so the buffer is a member that outlives the transfer.
    bool ok = SetOption(CURLOPT_HEADERFUNCTION, &CurlHeaderToString) &&
              SetOption(CURLOPT_HEADERDATA, static_cast<void*>(this)) &&
              SetOption(CURLOPT_ERRORBUFFER, errorBuffer_.data());
    // A transfer must end: a server that never answers cannot hold the program for ever. The signal-free
    // resolver keeps the time-outs safe in a program with threads.
    ok = ok && SetOption(CURLOPT_NOSIGNAL, 1L) && SetOption(CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds_) &&
         SetOption(CURLOPT_TIMEOUT, totalTimeoutSeconds_);
    // Only the web protocols, with the peer's certificate and name checked.
    ok = ok && SetOption(CURLOPT_PROTOCOLS_STR, "http,https") && SetOption(CURLOPT_SSL_VERIFYPEER, 1L) &&
         SetOption(CURLOPT_SSL_VERIFYHOST, 2L);

    // libcurl calls the progress function only with NOPROGRESS off. The continue check depends on
    // it too, even when no progress events are wanted.
    if (ok && ((eventHandler_ && sendProgressEvents_) || continueCheck_)) {
        ok = SetOption(CURLOPT_NOPROGRESS, 0L) && SetOption(CURLOPT_XFERINFOFUNCTION, &CurlProgress) &&
             SetOption(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    }
    if (ok && (!userName_.empty() || !password_.empty())) {
        userPassword_ = userName_ + ":" + password_;
        ok = SetOption(CURLOPT_USERPWD, userPassword_.c_str()) && SetOption(CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    // -1 leaves the port to the URL or the scheme's default.
    if (ok && hostPort_ != -1)
        ok = SetOption(CURLOPT_PORT, long(hostPort_));
    if (ok && useProxy_) {
        if (!proxyHost_.empty())
            ok = SetOption(CURLOPT_PROXY, proxyHost_.c_str());
        if (ok && proxyPort_ != -1)
            ok = SetOption(CURLOPT_PROXYPORT, long(proxyPort_));
        if (ok && (!proxyUserName_.empty() || !proxyPassword_.empty())) {
            proxyUserPassword_ = proxyUserName_ + ":" + proxyPassword_;
            ok = SetOption(CURLOPT_PROXYUSERPWD, proxyUserPassword_.c_str());
        }
    }
    if (ok && verbose_) {
        ok = SetOption(CURLOPT_VERBOSE, 1L) && SetOption(CURLOPT_DEBUGFUNCTION, &CurlDebugToStream) &&
             SetOption(CURLOPT_DEBUGDATA, static_cast<void*>(&debugTrace_));
    }
    return ok && ApplyHeaders();
}

bool CurlBase::ApplyHeaders()
{
    if (extraHeaders_.empty())
        return true;
    // libcurl holds the list by pointer, so it is detached from the handle before it is freed.
    if (headerList_) {
        SetOption(CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        headerList_.reset();
    }
    for (const std::string& line : extraHeaders_) {
        // A failed append returns null and leaves the old list intact, still owned by headerList_.
        // On success the returned head replaces it; release comes first, because resetting to the
        // same head would free the list just extended.
        curl_slist* extended = curl_slist_append(headerList_.get(), line.c_str());
        if (!extended)
            return false;
        headerList_.release();
        headerList_.reset(extended);
    }
    return SetOption(CURLOPT_HTTPHEADER, headerList_.get());
}

void CurlBase::ClearHeaders()
{
    extraHeaders_.clear();
    if (headerList_) {
        SetOption(CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        headerList_.reset();
    }
}

// The debug trace is not cleared, so successive transfers share its bound.
void CurlBase::ResetResponse()
{
    responseHeader_.clear();
    responseBody_.clear();
    responseCode_ = -1;
    currentUrl_.clear();
    errorBuffer_[0] = '\0';
    lastResult_ = CURLE_OK;
    problem_ = Problem::None;
    responseBodyCut_ = false;
    headerComplete_ = false;
}

std::string CurlBase::GetErrorText() const
{
    if (errorBuffer_[0] != '\0' || lastResult_ == CURLE_OK)
        return errorBuffer_.data();
    return curl_easy_strerror(lastResult_);
}

bool CurlBase::Perform()
{
    if (!handle_)
        return false;
    // Decided once, so that a begin event is matched by an end event even when the transfer fails.
    const bool notify = sendBeginEndEvents_ && eventHandler_;
    if (notify)
        wxQueueEvent(eventHandler_, new CurlBeginPerformEvent(wxString::FromUTF8(currentUrl_)));
    lastResult_ = curl_easy_perform(handle_.get());
    if (notify)
        wxQueueEvent(eventHandler_, new CurlEndPerformEvent(wxString::FromUTF8(currentUrl_), responseCode_));
    // libcurl refuses a header line past its own limit as if it were out of memory, and says nothing more.
    if (lastResult_ == CURLE_OUT_OF_MEMORY && !headerComplete_)
        problem_ = Problem::AnswerHeaderTooLong;
    // Stopping in CurlBodyToString surfaces as a write error, which is accepted only when the body
    // was cut. A header that is too long gives the same error without that flag and so fails.
    return lastResult_ == CURLE_OK || (lastResult_ == CURLE_WRITE_ERROR && responseBodyCut_);
}

} // namespace crashreport
