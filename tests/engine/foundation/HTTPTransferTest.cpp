/*
 * Checks the HTTP response parser and the threaded transfer against one shared table of responses,
 * then the transfer alone through timeouts, cancelling, destruction and failed connections. The
 * parser tests feed bytes straight in, while the transfer tests connect over loopback to a
 * scripted server that runs on its own thread. A table row says what is sent, whether a close
 * follows, and which result and body must come out, so both layers answer to the same
 * expectations. Tests that use the server construct it before the transfer starts, because the
 * listener must already exist when the transfer connects.
 */
#include "engine/foundation/HTTPTransfer.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using GFX::HTTPLimits;
using GFX::HTTPResponseParser;
using GFX::HTTPResult;
using GFX::HTTPTransfer;
using namespace std::chrono_literals;

namespace {
// Binds with port 0, so the kernel picks a free port and getsockname reads it back; a fixed number
// could already be taken on the machine. The caller owns the returned descriptor. On failure the
// socket is closed here before the throw and port keeps its old value.
int MakeListener(int backlog, std::uint16_t& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("listen failed");
    }
    // The socket address holds the port in network byte order; callers get it in host order.
    port = ntohs(address.sin_port);
    return listener;
}

// A server on 127.0.0.1 for one connection that sends exact bytes: it reads the request up to its empty line,
// sends the pieces one by one (with a short pause between them, so they arrive as separate reads), and then
// closes the connection or holds it open until the client goes or the server is destroyed.
class ScriptedServer
{
public:
    enum class After
    {
        Close,
        Hold
    };

    ScriptedServer(std::vector<std::string> pieces, After after, bool answer = true)
        : m_pieces(std::move(pieces)), m_after(after), m_answer(answer)
    {
        // Listening begins before the thread exists, so Port() is valid once the constructor
        // returns, and a client that connects before Serve reaches accept simply waits in the
        // kernel's queue.
        m_listener = MakeListener(4, m_port);
        // Started in the constructor's body, when the members that Serve uses have been
        // constructed.
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag comes first, since join would otherwise wait for Serve to run into its own time
    // limits. The listener is closed last, because the thread may poll it until it has been
    // joined.
    ~ScriptedServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    std::uint16_t Port() const { return m_port; }
    bool WaitForRequest(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        // The predicate makes the order harmless: if the request was read before this call, the
        // flag is already set and the wait returns at once.
        return m_changed.wait_for(lock, timeout, [this] { return m_requestRead; });
    }
    std::string Request()
    {
        // Returns a copy taken under the lock, because the server thread assigns m_request.
        const std::lock_guard lock(m_mutex);
        return m_request;
    }
    // True once the client has closed its side of the connection.
    bool WaitForClientClose(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_clientClosed; });
    }

private:
    // Waits for the descriptor in steps, giving up when the server stops or after ten seconds.
    bool WaitReadable(int descriptor)
    {
        // 1000 steps of 10 ms make the ten seconds, and a stop is noticed within about one step.
        for (int step = 0; step < 1000 && !m_stop; ++step) {
            pollfd entry{descriptor, POLLIN, 0};
            // poll also reports a hang-up or an error as ready, so true means that recv will not
            // block, not that bytes have arrived. Callers look at recv's count for that.
            if (::poll(&entry, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!WaitReadable(m_listener))
            return;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        std::string request;
        char buffer[512];
        // The request is read before anything is sent or closed: closing a TCP socket that still
        // has unread input resets the connection, and the client could lose the answer. The size
        // limit ends the loop for a client that never sends an empty line.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && WaitReadable(client)) {
            const ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
            if (count <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(count));
        }
        {
            // Stored before the first piece goes out, so a test that has seen the answer can call
            // Request() without waiting. The flag is also set when the loop above ended without an
            // empty line.
            const std::lock_guard lock(m_mutex);
            m_request = request;
            m_requestRead = true;
        }
        m_changed.notify_all();

        if (m_answer) {
            // The client may hang up while pieces are still going out, for instance after a
            // malformed header. MSG_NOSIGNAL turns that into a failed send; without it SIGPIPE
            // would end the whole test process.
            for (const std::string& piece : m_pieces) {
                if (m_stop)
                    break;
                ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(5ms);
            }
        }
        // A server told not to answer holds the connection whatever m_after says.
        if (m_after == After::Hold || !m_answer) {
            // Whatever the client still sends is read and dropped until it closes.
            while (WaitReadable(client) && ::recv(client, buffer, sizeof(buffer), 0) > 0) {
            }
            {
                const std::lock_guard lock(m_mutex);
                // The loop above also ends when the destructor sets m_stop, and that must not be
                // taken for a close by the client.
                m_clientClosed = !m_stop;
            }
            m_changed.notify_all();
        }
        ::close(client);
    }

    std::vector<std::string> m_pieces;
    After m_after;
    // False leaves the pieces unsent, which gives the tests a server that accepts, reads and stays
    // silent.
    bool m_answer;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    // Atomic because the destructor sets it while the server thread reads it without the mutex.
    std::atomic<bool> m_stop{false};
    // Guards m_request, m_requestRead and m_clientClosed. The members above that the thread reads
    // are set before it starts and not changed afterwards, so they need no lock.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_request;
    bool m_requestRead = false;
    bool m_clientClosed = false;
    std::thread m_thread;
};

// Five seconds is long enough not to disturb a normal loopback exchange and shorter than the ten
// seconds ExpectFinished waits, so a stalled connection or answer shows up as a result of the
// transfer. The timeout tests lower one value to 300 ms.
HTTPLimits TestLimits()
{
    HTTPLimits limits;
    limits.connectTimeout = 5s;
    limits.receiveTimeout = 5s;
    return limits;
}

// This string, Chunked and LongLine have to stay above responseCases: variables of one source file
// are initialised from top to bottom, and the rows copy their text.
const std::string OkHeader = "HTTP/1.1 200 OK\r\n";
const std::string Chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// One response and its expected outcome, used by both the parser test and the socket test.
struct ResponseCase
{
    const char* name;
    // The server sends these separately; the parser test joins them and chooses its own splits.
    std::vector<std::string> pieces;
    // Close in the socket test means a real close, in the parser test a call to Close().
    ScriptedServer::After after;
    HTTPResult result;
    // Left unchecked where the part kept depends on how the bytes were split.
    std::optional<std::string> body;
    std::size_t maxBodySize = 0; // 0: the default
};

const std::string LongLine(9000, 'a');

// Rows with Hold must be decided from the bytes alone, as no close follows; a missing end becomes
// Truncated only once the connection closes. Two rows limit the body to 16 bytes. In the chunked
// one the second size line would make 10 + 10 = 20, so the expected body is the first chunk alone.
// In the open one the overrun shows only as bytes arrive, so the body is left unchecked. The row
// at the line limit subtracts 8 for the length of "X-Long: ".
const ResponseCase responseCases[] = {
    {"content length, connection kept open",
     {OkHeader + "Content-Length: 10\r\n\r\n", "01234", "56789"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "0123456789"},
    {"bytes after the content length are not body",
     {OkHeader + "Content-Length: 4\r\n\r\nbodyEXTRA"},
     ScriptedServer::After::Close,
     HTTPResult::Success,
     "body"},
    {"header names in any case, blanks around values",
     {"HTTP/1.0 200 OK\r\ncontent-length:  3 \r\n\r\nabc"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "abc"},
    {"content length zero ends at the headers",
     {OkHeader + "Content-Length: 0\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     ""},
    {"chunks of 5 and 3 bytes",
     {Chunked, "5\r\nHel", "lo\r\n3\r", "\nBye\r\n0\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "HelloBye"},
    {"chunk extensions and trailers",
     {Chunked + "a;name=value\r\n0123456789\r\n1 ; last\r\n!\r\n0;end\r\nExpires: never\r\nX-Check: 1\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "0123456789!"},
    {"any coding other than identity is chunked",
     {"HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: gzip, chunked\r\nContent-Length: 99\r\n\r\n2\r\nok\r\n0\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "ok"},
    {"final chunk, then closed before the trailers end",
     {Chunked + "2\r\nok\r\n0\r\n"},
     ScriptedServer::After::Close,
     HTTPResult::Success,
     "ok"},
    {"body ended by the close",
     {OkHeader + "Content-Type: text/plain\r\n\r\nuntil ", "the end"},
     ScriptedServer::After::Close,
     HTTPResult::Success,
     "until the end"},
    {"empty body ended by the close", {OkHeader + "\r\n"}, ScriptedServer::After::Close, HTTPResult::Success, ""},
    {"status 404",
     {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!"},
     ScriptedServer::After::Hold,
     HTTPResult::NotFound,
     ""},
    {"status 500",
     {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"},
     ScriptedServer::After::Hold,
     HTTPResult::BadStatus,
     ""},
    {"content length cut short",
     {OkHeader + "Content-Length: 10\r\n\r\n01234"},
     ScriptedServer::After::Close,
     HTTPResult::Truncated,
     "01234"},
    {"chunk cut short", {Chunked + "5\r\nHel"}, ScriptedServer::After::Close, HTTPResult::Truncated, "Hel"},
    {"no final chunk", {Chunked + "5\r\nHello\r\n"}, ScriptedServer::After::Close, HTTPResult::Truncated, "Hello"},
    {"closed within the headers", {OkHeader + "Content-Len"}, ScriptedServer::After::Close, HTTPResult::Truncated, ""},
    {"closed without a byte", {}, ScriptedServer::After::Close, HTTPResult::Truncated, ""},
    {"status with a letter", {"HTTP/1.1 2x0 OK\r\n\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"not an HTTP status line", {"ICY 200 OK\r\n\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"status glued to the reason", {"HTTP/1.1 200OK\r\n\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"empty first line", {"\r\nHTTP/1.1 200 OK\r\n\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"header line without a colon",
     {OkHeader + "Content-Length 5\r\n\r\nhello"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     ""},
    {"content length with letters",
     {OkHeader + "Content-Length: 12abc\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     ""},
    {"negative content length",
     {OkHeader + "Content-Length: -1\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     ""},
    {"two different content lengths",
     {OkHeader + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     ""},
    {"chunk size not hexadecimal", {Chunked + "zz\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"negative chunk size", {Chunked + "-5\r\nHello\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"empty chunk size", {Chunked + "\r\n"}, ScriptedServer::After::Hold, HTTPResult::Malformed, ""},
    {"chunk size beyond 64 bits",
     {Chunked + "FFFFFFFFFFFFFFFFFF\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     ""},
    {"chunk longer than its size",
     {Chunked + "3\r\nabcX\r\n0\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::Malformed,
     "abc"},
    {"chunk size beyond the body limit",
     {Chunked + "7FFFFFFF\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::TooLarge,
     ""},
    {"content length beyond the body limit",
     {OkHeader + "Content-Length: 99999999999\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::TooLarge,
     ""},
    {"header line exactly at its limit",
     {OkHeader + "X-Long: " + std::string(HTTPLimits().maxLineLength - 8, 'a') + "\r\nContent-Length: 2\r\n\r\nok"},
     ScriptedServer::After::Hold,
     HTTPResult::Success,
     "ok"},
    {"endless header line", {OkHeader + "X-Long: " + LongLine}, ScriptedServer::After::Hold, HTTPResult::TooLarge, ""},
    {"endless status line", {"HTTP/1.1 200 " + LongLine}, ScriptedServer::After::Hold, HTTPResult::TooLarge, ""},
    {"endless chunk-size line", {Chunked + "5" + LongLine}, ScriptedServer::After::Hold, HTTPResult::TooLarge, ""},
    {"too many header lines",
     {OkHeader,
      [] {
          // A hundred lines of a little over 1000 bytes give about 101,000 bytes of headers. No
          // empty line follows, so TooLarge has to come while the headers are still open.
          std::string lines;
          for (int i = 0; i < 100; ++i)
              lines += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'f') + "\r\n";
          return lines;
      }()},
     ScriptedServer::After::Hold,
     HTTPResult::TooLarge,
     ""},
    {"open body beyond its limit",
     {OkHeader + "\r\n0123456789", "0123456789"},
     ScriptedServer::After::Hold,
     HTTPResult::TooLarge,
     std::nullopt,
     16},
    {"chunks beyond the body limit",
     {Chunked + "a\r\n0123456789\r\na\r\n0123456789\r\n0\r\n\r\n"},
     ScriptedServer::After::Hold,
     HTTPResult::TooLarge,
     "0123456789",
     16},
};

HTTPLimits LimitsFor(const ResponseCase& testCase)
{
    HTTPLimits limits = TestLimits();
    // Zero keeps the default limit, so a row cannot ask for a limit of zero bytes.
    if (testCase.maxBodySize != 0)
        limits.maxBodySize = testCase.maxBodySize;
    return limits;
}

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& piece : pieces)
        all += piece;
    return all;
}

// A transfer that has ended, or a failed test.
void ExpectFinished(const HTTPTransfer& transfer)
{
    // A fatal assertion leaves only this helper, not the test that called it; the caller's own
    // checks still run.
    ASSERT_TRUE(transfer.WaitUntilFinished(10s));
    EXPECT_FALSE(transfer.IsRunning());
}
} // namespace

// A response must not depend on how the network cuts it up, so the two extremes are tried: one
// call with the whole text, and one call per byte, which puts a boundary inside each line ending,
// number and chunk.
TEST(HTTPResponseParser, ReadsEveryCaseAnyWayItIsSplit)
{
    for (const ResponseCase& testCase : responseCases) {
        SCOPED_TRACE(testCase.name);
        const std::string all = Joined(testCase.pieces);
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(byteByByte ? "one byte at a time" : "all at once");
            HTTPResponseParser parser(LimitsFor(testCase));
            if (byteByByte) {
                // Feeding goes on after the result is known, as in the rows that are malformed
                // early, so this also checks that later bytes change neither result nor body.
                for (const char c : all)
                    parser.Feed(std::string_view(&c, 1));
            } else {
                parser.Feed(all);
            }
            // Without a close the parser has to have reached the result by itself.
            if (testCase.after == ScriptedServer::After::Close)
                parser.Close();
            EXPECT_EQ(parser.GetResult(), testCase.result);
            // A row without an expected body compares the body with itself, which holds trivially;
            // the size check below still applies to it.
            EXPECT_EQ(parser.GetBody(), testCase.body.value_or(parser.GetBody()));
            EXPECT_LE(parser.GetBody().size(), LimitsFor(testCase).maxBodySize);
        }
    }
}

// The end of a chunk is not the end of the body: five bytes and their line ending leave the parser
// in progress, and only the zero chunk with the empty line after it completes the response.
TEST(HTTPResponseParser, WaitsForMoreUntilTheBodyIsComplete)
{
    HTTPResponseParser parser;
    EXPECT_EQ(parser.Feed(Chunked + "5\r\nHello\r\n"), HTTPResult::InProgress);
    // The status can be read before the body is complete.
    EXPECT_EQ(parser.GetStatus(), 200);
    EXPECT_EQ(parser.Feed("0\r\n\r\n"), HTTPResult::Success);
    // The result stays once it is known.
    EXPECT_EQ(parser.Feed("garbage"), HTTPResult::Success);
    EXPECT_EQ(parser.Close(), HTTPResult::Success);
    EXPECT_EQ(parser.GetBody(), "Hello");
}

// Runs the same table through a real socket, where the transfer's thread has to receive the bytes,
// pass on the close and end by itself.
TEST(HTTPTransfer, EndsEachResponseWithItsResult)
{
    for (const ResponseCase& testCase : responseCases) {
        SCOPED_TRACE(testCase.name);
        ScriptedServer server(testCase.pieces, testCase.after);
        HTTPTransfer transfer;
        ASSERT_TRUE(transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"),
                                   LimitsFor(testCase)));
        ExpectFinished(transfer);
        EXPECT_EQ(transfer.GetResult(), testCase.result);
        EXPECT_EQ(transfer.GetBody(), testCase.body.value_or(transfer.GetBody()));
        // Any end other than Success counts as stopped, so a complete 404 or 500 answer does too.
        EXPECT_EQ(transfer.IsStopped(), testCase.result != HTTPResult::Success);
    }
}

TEST(HTTPTransfer, SendsTheRequestAndKeepsStatusAndHeaders)
{
    ScriptedServer server({"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Temple:  Moss Gate \r\n"
                           "Content-Length: 5\r\n\r\nhello"},
                          ScriptedServer::After::Hold);
    HTTPTransfer transfer;
    const std::string request = HTTPTransfer::MakeGetRequest("localhost", "/scores?level=3");
    EXPECT_EQ(request, "GET /scores?level=3 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(transfer.Start("localhost", server.Port(), request, TestLimits()));
    ExpectFinished(transfer);

    EXPECT_EQ(transfer.GetResult(), HTTPResult::Success);
    EXPECT_FALSE(transfer.IsStopped());
    // The server reads up to the empty line and a GET request has no body, so the texts must match
    // byte for byte.
    EXPECT_EQ(server.Request(), request);
    EXPECT_EQ(transfer.GetStatus(), 200);
    const GFX::HTTPHeaders expected = {
        {"Content-Type", "text/plain"}, {"X-Temple", "Moss Gate"}, {"Content-Length", "5"}};
    EXPECT_EQ(transfer.GetHeaders(), expected);
    EXPECT_EQ(transfer.GetBody(), "hello");
    // The transfer closed its socket on its own.
    EXPECT_TRUE(server.WaitForClientClose(5s));
}

// The connection succeeds and the request is read, so only the receive timeout can end this
// transfer.
TEST(HTTPTransfer, ServerThatNeverAnswersTimesOut)
{
    ScriptedServer server({}, ScriptedServer::After::Hold, false);
    HTTPLimits limits = TestLimits();
    limits.receiveTimeout = 300ms;
    HTTPTransfer transfer;
    ASSERT_TRUE(transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), limits));
    ExpectFinished(transfer);
    EXPECT_EQ(transfer.GetResult(), HTTPResult::TimedOut);
    EXPECT_TRUE(transfer.IsStopped());
    EXPECT_TRUE(server.WaitForClientClose(5s));
}

// Five of the ten announced bytes arrive and the connection stays open. The same bytes followed by
// a close are Truncated in the table; silence has to give TimedOut instead.
TEST(HTTPTransfer, SilenceInTheMiddleOfTheBodyTimesOut)
{
    ScriptedServer server({OkHeader + "Content-Length: 10\r\n\r\n01234"}, ScriptedServer::After::Hold);
    HTTPLimits limits = TestLimits();
    limits.receiveTimeout = 300ms;
    HTTPTransfer transfer;
    ASSERT_TRUE(transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), limits));
    ExpectFinished(transfer);
    EXPECT_EQ(transfer.GetResult(), HTTPResult::TimedOut);
}

TEST(HTTPTransfer, ConnectingTimesOut)
{
    // A listener whose queue is full lets new connection attempts hang unanswered.
    std::uint16_t port = 0;
    const int listener = MakeListener(0, port);
    std::vector<int> fillers;
    // Linux keeps room for one connection even with a backlog of 0, and nobody accepts here, so
    // three attempts are enough to fill the queue.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a blocking connect to the full queue would hang the test itself.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(filler, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        fillers.push_back(filler);
    }
    // Gives the kernel time to complete the filler's handshake before the transfer tries its own.
    std::this_thread::sleep_for(50ms);

    HTTPLimits limits = TestLimits();
    limits.connectTimeout = 300ms;
    HTTPTransfer transfer;
    ASSERT_TRUE(transfer.Start("127.0.0.1", port, HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), limits));
    ExpectFinished(transfer);
    EXPECT_EQ(transfer.GetResult(), HTTPResult::TimedOut);

    // The fillers stay open until the transfer has ended, since they are what keeps the queue
    // full.
    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST(HTTPTransfer, CancelDuringTheBodyEndsTheThread)
{
    ScriptedServer server({OkHeader + "Content-Length: 100\r\n\r\npart of it"}, ScriptedServer::After::Hold);
    HTTPTransfer transfer;
    ASSERT_TRUE(
        transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), TestLimits()));
    ASSERT_TRUE(server.WaitForRequest(5s));
    // Lets the first ten of the hundred announced bytes reach the transfer, so that the cancel
    // falls into the body and not into the headers.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(transfer.IsRunning());

    transfer.Cancel();
    // The thread looks at the flag at least every 100 ms.
    ASSERT_TRUE(transfer.WaitUntilFinished(2s));
    EXPECT_EQ(transfer.GetResult(), HTTPResult::Cancelled);
    EXPECT_TRUE(transfer.IsStopped());
    EXPECT_TRUE(server.WaitForClientClose(5s));
}

TEST(HTTPTransfer, DestroyingAWaitingTransferJoinsItsThread)
{
    ScriptedServer server({}, ScriptedServer::After::Hold, false);
    auto transfer = std::make_unique<HTTPTransfer>();
    ASSERT_TRUE(
        transfer->Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), TestLimits()));
    ASSERT_TRUE(server.WaitForRequest(5s));
    // Held by pointer so that the destructor runs here, with the server still alive to see the
    // close.
    transfer.reset();
    // The socket is closed once the destructor has returned.
    EXPECT_TRUE(server.WaitForClientClose(5s));
}

TEST(HTTPTransfer, ConnectionFailuresHaveTheirCodes)
{
    // The kernel hands out a free port and the listener is closed at once, so nothing listens
    // there and a connection is refused.
    std::uint16_t unusedPort = 0;
    ::close(MakeListener(1, unusedPort));

    struct Case
    {
        const char* host;
        std::uint16_t port;
        HTTPResult result;
    };
    // The .invalid domain is reserved and never resolves, so the second row does not depend on the
    // network's name servers.
    const Case cases[] = {
        {"127.0.0.1", unusedPort, HTTPResult::ConnectFailed},
        {"no-such-host.invalid", 80, HTTPResult::ResolveFailed},
        {"", 80, HTTPResult::ResolveFailed},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.host);
        HTTPTransfer transfer;
        // Start succeeds even for these hosts: resolving and connecting happen later, and their
        // failure is reported as the transfer's result.
        ASSERT_TRUE(transfer.Start(testCase.host, testCase.port, HTTPTransfer::MakeGetRequest(testCase.host, "/"),
                                   TestLimits()));
        ExpectFinished(transfer);
        EXPECT_EQ(transfer.GetResult(), testCase.result);
        EXPECT_TRUE(transfer.IsStopped());
        // No status line was received, so the status is still 0.
        EXPECT_EQ(transfer.GetStatus(), 0);
    }
}

TEST(HTTPTransfer, WorksOnDescriptorZero)
{
    // Constructed while standard input is open; otherwise the listener would take descriptor 0 and
    // the transfer would get another one.
    ScriptedServer server({OkHeader + "Content-Length: 2\r\n\r\nok"}, ScriptedServer::After::Hold);
    // With standard input closed, the transfer's socket is the lowest free descriptor: 0.
    const int savedInput = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    // The copy was asked for at 3 or above, which keeps it clear of the three standard
    // descriptors.
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::close(0), 0);
    HTTPTransfer transfer;
    transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), TestLimits());
    // Kept in a variable and asserted after the restore, because an assertion that returned here
    // would leave the later tests without standard input.
    const bool finished = transfer.WaitUntilFinished(10s);
    ASSERT_EQ(::dup2(savedInput, 0), 0);
    ::close(savedInput);

    ASSERT_TRUE(finished);
    EXPECT_EQ(transfer.GetResult(), HTTPResult::Success);
    EXPECT_EQ(transfer.GetBody(), "ok");
}

TEST(HTTPTransfer, RunsOnceAndMayNeverStart)
{
    {
        // Leaving this scope also runs the destructor of a transfer that has no thread to join.
        HTTPTransfer unused;
        EXPECT_FALSE(unused.IsRunning());
        EXPECT_TRUE(unused.WaitUntilFinished(0ms));
    }
    ScriptedServer server({OkHeader + "Content-Length: 2\r\n\r\nok"}, ScriptedServer::After::Hold);
    HTTPTransfer transfer;
    ASSERT_TRUE(
        transfer.Start("127.0.0.1", server.Port(), HTTPTransfer::MakeGetRequest("127.0.0.1", "/"), TestLimits()));
    ExpectFinished(transfer);
    // A second Start is refused even after the first has ended, and the finished result stays
    // readable.
    EXPECT_FALSE(transfer.Start("127.0.0.1", server.Port(), "GET / HTTP/1.0\r\n\r\n", TestLimits()));
    EXPECT_EQ(transfer.GetResult(), HTTPResult::Success);
}

TEST(HTTPTransfer, ParseIntegerReadsDecimalAndHexadecimal)
{
    struct Case
    {
        const char* text;
        bool parsed;
        std::int64_t value;
    };
    // The limits are tried on both sides: 9223372036854775807, written in hexadecimal, is
    // accepted, and 9223372036854775808 is one too many. A sign goes with decimal digits only, and
    // a leading blank is refused.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"0x1F", true, 31},
        {"0Xff", true, 255},
        {"0x7FFFFFFFFFFFFFFF", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"12a", false, 0},
        {"1x2", false, 0},
        {"-0x10", false, 0},
        {" 5", false, 0},
        {"9223372036854775808", false, 0},
        {"0x10000000000000000", false, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // Starts at 99 so that the rows that fail prove the value is set to 0 and not left
        // untouched.
        std::int64_t value = 99;
        EXPECT_EQ(GFX::ParseInteger(testCase.text, value), testCase.parsed);
        EXPECT_EQ(value, testCase.value);
    }
}

TEST(HTTPTransfer, TrimWhitespaceRemovesOnlyTheEnds)
{
    // The blank between the letters stays, and a vertical tab counts as whitespace like the rest.
    EXPECT_EQ(GFX::TrimWhitespace(" \t a b \r\n\v"), "a b");
    EXPECT_EQ(GFX::TrimWhitespace("   "), "");
    EXPECT_EQ(GFX::TrimWhitespace(""), "");
    EXPECT_EQ(GFX::TrimWhitespace("x"), "x");
}
