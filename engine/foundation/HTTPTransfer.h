#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace GFX {
// How a transfer ended. The values are the codes owners compare against; 10 and above are the response and
// time-out faults that the older codes cannot tell apart.
enum class HTTPResult : int
{
    Success = 0,       // the whole body arrived
    InProgress = 2,    // the transfer has not ended yet
    NotFound = 3,      // the server answered status 404
    BadStatus = 4,     // the server answered a status other than 200 and 404
    Cancelled = 5,     // the owner cancelled the transfer (or destroyed it)
    SocketFailed = 6,  // no socket could be created, or waiting on it failed
    ResolveFailed = 7, // the host name did not resolve
    ConnectFailed = 8, // the connection was refused or could not be made
    SendFailed = 9,    // the request could not be sent
    Truncated = 10,    // the connection ended before the response was complete
    Malformed = 11,    // the response broke the protocol: status line, header line, content length, chunk framing
    TimedOut = 12,     // connecting, sending or waiting for data took longer than its time-out
    TooLarge = 13      // a header line, the header section, a chunk size or the body exceeds its limit
};

// Bounds for one transfer. The receive time-out is the longest silence allowed between two pieces of data.
struct HTTPLimits
{
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds receiveTimeout{30000};
    std::size_t maxLineLength = 8 * 1024;       // a status, header, chunk-size or trailer line without its "\r\n"
    std::size_t maxHeaderBytes = 64 * 1024;     // all header lines (and trailer lines) together
    std::size_t maxBodySize = 64 * 1024 * 1024; // the body, whatever its framing
};

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// Reads an HTTP/1.x response from the bytes as they arrive, without any socket, so it can be tested and fuzzed
// on its own. The first line must be the status line; a body is complete when its content length is reached,
// when the final chunk of size 0 has been read, or, with neither framing, when the server closes the
// connection. Once the result is no longer InProgress it stays as it is and further bytes are ignored.
class HTTPResponseParser
{
public:
    explicit HTTPResponseParser(const HTTPLimits& limits = {});

    HTTPResult Feed(std::string_view bytes);
    // The server closed the connection.
    HTTPResult Close();

    HTTPResult GetResult() const { return m_result; }
    // 0 until the status line has been read.
    int GetStatus() const { return m_status; }
    // Names and values as sent (values without surrounding blanks), in order.
    const HTTPHeaders& GetHeaders() const { return m_headers; }
    const std::string& GetBody() const { return m_body; }
    std::string TakeBody() { return std::move(m_body); }

private:
    enum class Stage
    {
        StatusLine,
        Headers,
        FixedBody,
        OpenBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        Ended
    };

    void Parse();
    // Takes the next complete line out of the pending bytes; false while it is incomplete (or too long, which
    // ends the parse).
    bool TakeLine(std::string& line);
    bool CountHeaderBytes(std::size_t count);
    void ParseStatusLine(const std::string& line);
    void ParseHeaderLine(const std::string& line);
    void EndOfHeaders();
    void ParseChunkSize(const std::string& line);
    void AppendBody(std::string_view bytes);
    void End(HTTPResult result);

    HTTPLimits m_limits;
    Stage m_stage = Stage::StatusLine;
    HTTPResult m_result = HTTPResult::InProgress;
    std::string m_pending;
    std::size_t m_consumed = 0; // bytes at the front of m_pending already parsed
    std::size_t m_headerBytes = 0;
    int m_status = 0;
    HTTPHeaders m_headers;
    bool m_chunked = false;
    bool m_hasContentLength = false;
    std::uint64_t m_contentLength = 0;
    std::uint64_t m_left = 0; // body bytes still expected in the fixed body or the open chunk
    std::string m_body;
};

// A minimal HTTP/1.x client: on a thread of its own it connects to a host, sends a prepared request, and reads
// the response into a string, while its owner polls the state and may cancel it. Nothing is raised or logged;
// every failure shows only in the result and the stopped flag. The thread is always joined by the destructor.
class HTTPTransfer
{
public:
    HTTPTransfer() = default;
    virtual ~HTTPTransfer();

    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // A GET request for path on host that asks the server to close the connection after the response.
    static std::string MakeGetRequest(const std::string& host, const std::string& path);

    // Starts the transfer of request (the exact bytes to send) to host (a name or a dotted IPv4 address) and
    // port. A transfer runs once: false, and nothing happens, when it has been started before.
    bool Start(const std::string& host, std::uint16_t port, std::string request, const HTTPLimits& limits = {});
    // Asks the thread to stop; it ends within about 100 ms with the result Cancelled.
    void Cancel();

    bool IsRunning() const { return m_running.load(); }
    // Set on every error and on cancellation.
    bool IsStopped() const { return m_stopped.load(); }
    HTTPResult GetResult() const { return m_result.load(); }
    // True once the thread body has ended (or was never started), waiting up to the time-out for it.
    bool WaitUntilFinished(std::chrono::milliseconds timeout) const;

    // What the response brought; filled when the thread body ends, empty before.
    int GetStatus() const;
    HTTPHeaders GetHeaders() const;
    std::string GetBody() const;

private:
    void Run();
    void Fail(HTTPResult result);

    std::string m_host;
    std::uint16_t m_port = 0;
    std::string m_request; // the bytes still to send
    HTTPLimits m_limits;

    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<HTTPResult> m_result{HTTPResult::InProgress};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    int m_status = 0;
    HTTPHeaders m_headers;
    std::string m_body;

    std::thread m_thread;
};

// An optional "-", then decimal digits, or hexadecimal digits (either case) after a leading "0x" or "0X". False
// and 0 for the empty text, any other character, no digits, or a value that does not fit.
bool ParseInteger(const std::string& text, std::int64_t& value);
// A copy without leading and trailing white space (C classification).
std::string TrimWhitespace(const std::string& text);
} // namespace GFX
