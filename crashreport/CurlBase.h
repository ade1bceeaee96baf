#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <curl/curl.h>

class wxEvtHandler;

namespace crashreport {

// One libcurl easy handle and everything a transfer needs around it: URL, credentials, proxy, the captured
// response, a debug trace, time-outs, and optional progress and begin/end notifications to an event handler.
// The handle is reset and configured afresh before every transfer, so one object can transfer again.
// Whatever a server sends, the object keeps a few kilobytes of it: the answer's header and body and the trace are
// bounded, and a transfer ends within its total time-out.
class CurlBase
{
public:
    // What the server sent that a transfer will not take.
    enum class Problem
    {
        None,
        AnswerHeaderTooLong // a header longer than MaxResponseHeaderBytes, or a header line libcurl refused
    };

    static constexpr std::size_t MaxResponseHeaderBytes = 16 * 1024;
    // Enough for any message a crash-report script gives; a longer body ends the transfer once it is reached,
    // and the answer counts by its status.
    static constexpr std::size_t MaxResponseBodyBytes = 16 * 1024;
    static constexpr std::size_t MaxDebugTraceBytes = 256 * 1024;
    // Of each block of data sent or received, the trace keeps this much.
    static constexpr std::size_t MaxTracedDataBytes = 1024;

    CurlBase(const std::string& baseUrl, const std::string& userName, const std::string& password,
             wxEvtHandler* eventHandler, bool sendProgressEvents, bool sendBeginEndEvents);
    virtual ~CurlBase();

    CurlBase(const CurlBase&) = delete;
    CurlBase& operator=(const CurlBase&) = delete;

    // Sets one option with the type libcurl documents for its kind: long for numbers and switches, curl_off_t
    // for the large-offset options, a pointer for strings, objects and callbacks. An option of another kind than
    // the value is refused. True when libcurl accepts the option.
    template <typename Value> bool SetOption(CURLoption option, Value value)
    {
        static_assert(std::is_same_v<Value, long> || std::is_same_v<Value, curl_off_t> || std::is_pointer_v<Value>,
                      "libcurl options take a long, a curl_off_t or a pointer");
        if (!handle_ || !IsOptionOfKind<Value>(option))
            return false;
        return curl_easy_setopt(handle_.get(), option, value) == CURLE_OK;
    }

    bool GetInfo(CURLINFO info, long* answer) const;

    bool InitHandle();
    bool CleanupHandle();
    bool ResetHandle();
    bool HasHandle() const { return handle_ != nullptr; }

    // Takes effect at the next transfer.
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    // Seconds; 0 means no limit. Take effect at the next transfer.
    void SetTimeouts(long connectSeconds, long totalSeconds);
    // Asked while a transfer runs (on the transfer's thread, at least once a second); false aborts it.
    // Takes effect at the next transfer.
    void SetContinueCheck(std::function<bool()> check) { continueCheck_ = std::move(check); }

    // Puts the handle into the state every transfer starts from. False without a handle or when libcurl refuses
    // an option.
    virtual bool ApplyHandleDefaults();
    virtual bool ApplyHeaders();
    virtual void ClearHeaders();
    virtual void ResetResponse();

    // Runs the transfer with the options set, blocking. True when libcurl finished without error, whatever the
    // server answered, or when the answer's body reached its bound (the rest is not read).
    bool Perform();

    const std::string& GetBaseURL() const { return baseUrl_; }
    const std::string& GetCurrentURL() const { return currentUrl_; }
    const std::string& GetResponseHeader() const { return responseHeader_; }
    const std::string& GetResponseBody() const { return responseBody_; }
    std::int32_t GetResponseCode() const { return responseCode_; }
    const std::string& GetDebugTrace() const { return debugTrace_; }
    // libcurl's words for the last failure (its general words for the error where it gave none of its own);
    // empty when there was none.
    std::string GetErrorText() const;
    Problem GetProblem() const { return problem_; }
    // True when the answer's body was longer than MaxResponseBodyBytes and only its start was kept.
    bool IsResponseBodyCut() const { return responseBodyCut_; }

protected:
    // Header and body capture for libcurl (the data is this object): appends exactly what arrived (zero bytes
    // included) to the header or body text, up to their bounds.
    static size_t CurlHeaderToString(char* data, size_t size, size_t count, void* self);
    static size_t CurlBodyToString(char* data, size_t size, size_t count, void* self);
    static int CurlProgress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                            curl_off_t uploadNow);

    CURL* GetHandle() const { return handle_.get(); }
    void SetCurrentURL(const std::string& url) { currentUrl_ = url; }
    void SetResponseCode(std::int32_t code) { responseCode_ = code; }

private:
    template <typename Value> static bool IsOptionOfKind(CURLoption option)
    {
        const long number = option;
        if constexpr (std::is_pointer_v<Value> && std::is_function_v<std::remove_pointer_t<Value>>) {
            return number >= CURLOPTTYPE_FUNCTIONPOINT && number < CURLOPTTYPE_OFF_T;
        } else if constexpr (std::is_pointer_v<Value>) {
            return number >= CURLOPTTYPE_OBJECTPOINT && number < CURLOPTTYPE_FUNCTIONPOINT;
        } else {
            const bool isLongOption = number < CURLOPTTYPE_OBJECTPOINT;
            const bool isOffsetOption = number >= CURLOPTTYPE_OFF_T && number < CURLOPTTYPE_BLOB;
            if constexpr (std::is_same_v<long, curl_off_t>)
                return isLongOption || isOffsetOption;
            else if constexpr (std::is_same_v<Value, long>)
                return isLongOption;
            else
                return isOffsetOption;
        }
    }

    struct HandleDeleter
    {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    struct ListDeleter
    {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    std::string baseUrl_;
    std::string currentUrl_;
    std::string userName_;
    std::string password_;
    std::string userPassword_;
    std::int32_t hostPort_ = -1;
    std::string responseHeader_;
    std::string responseBody_;
    std::int32_t responseCode_ = -1;
    bool useProxy_ = false;
    std::string proxyHost_;
    std::string proxyUserName_;
    std::string proxyPassword_;
    std::string proxyUserPassword_;
    std::int32_t proxyPort_ = -1;
    bool verbose_ = false;
    std::string debugTrace_;
    std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
    std::vector<std::string> extraHeaders_;
    std::unique_ptr<CURL, HandleDeleter> handle_;
    std::unique_ptr<curl_slist, ListDeleter> headerList_;
    wxEvtHandler* eventHandler_;
    bool sendProgressEvents_;
    bool sendBeginEndEvents_;
    long connectTimeoutSeconds_ = 15;
    long totalTimeoutSeconds_ = 120;
    std::function<bool()> continueCheck_;
    CURLcode lastResult_ = CURLE_OK;
    Problem problem_ = Problem::None;
    bool responseBodyCut_ = false;
    // False from a status line until the blank line that ends its header.
    bool headerComplete_ = false;
};

} // namespace crashreport
