/*
 * Plays an HTTP server inside the test process on a single background thread, so connections are
 * served one after another. The constructor opens the listening socket and starts Serve, which
 * polls for a connection and passes it to Handle. Handle reads one request through ReadMore,
 * stores it in requests_ under mutex_, wakes WaitForRequests and only then answers, or misbehaves
 * as behaviour_ asks. The loops that wait on a socket poll in short steps and look at stop_ in
 * between, which is how the destructor gets the thread to finish.
 */
#include "tests/crashreport/support/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
// The longest one poll sleeps before its loop looks at stop_ again, so it also sets how quickly
// the destructor can join an idle server.
constexpr auto PollInterval = std::chrono::milliseconds(50);
// Applies to each ReadMore call, not to a whole request: the time starts anew whenever some bytes
// have arrived.
constexpr auto ReadLimit = std::chrono::seconds(20);

std::string ToLower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text)
{
    // Text made only of blanks gives npos here and returns an empty string.
    const auto begin = text.find_first_not_of(" \t");
    const auto end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// send may accept only part of the bytes, so the loop goes on from where it stopped. False means
// the client has gone or a send timeout set on the socket ran out. MSG_NOSIGNAL turns a closed
// connection into an error return, where SIGPIPE would end the whole test process.
bool SendAll(int socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t result = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result <= 0)
            return false;
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

// The value of key="..." (or key=...) inside a header value such as Content-Disposition.
std::string HeaderParameter(const std::string& header, const std::string& key)
{
    std::size_t at = 0;
    while ((at = header.find(key + "=", at)) != std::string::npos) {
        // The key must start a word: looking for name in form-data; filename="a.zip"; name="file"
        // first hits the end of filename, where the character before is an e, and the search moves
        // on to the real name.
        const bool startsWord = at == 0 || header[at - 1] == ' ' || header[at - 1] == ';';
        at += key.size() + 1;
        if (!startsWord)
            continue;
        if (at < header.size() && header[at] == '"') {
            const auto end = header.find('"', at + 1);
            return header.substr(at + 1, end - at - 1);
        }
        const auto end = header.find(';', at);
        return Trim(header.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return {};
}

const char* ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // Other codes still get some phrase, which keeps the status line in its usual three-part
    // shape.
    default:
        return "Status";
    }
}
} // namespace

std::vector<ReceivedFormPart> ParseMultipartForm(const std::string& contentType, const std::string& body)
{
    std::vector<ReceivedFormPart> parts;
    const std::string boundary = HeaderParameter(contentType, "boundary");
    if (boundary.empty())
        return parts;
    // In the body each boundary is written with two extra dashes in front, and the last one has
    // two more behind it, which ends the loop below.
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        at += delimiter.size();
        if (body.compare(at, 2, "--") == 0)
            break;
        at += 2; // CRLF after the delimiter
        const auto headersEnd = body.find("\r\n\r\n", at);
        // The CRLF before a delimiter belongs to the delimiter, not to the part, so it is searched
        // for together with it. A part without a following delimiter is cut short and is dropped,
        // while the parts before it are kept.
        const auto next = body.find("\r\n" + delimiter, at);
        if (headersEnd == std::string::npos || next == std::string::npos)
            break;
        ReceivedFormPart part;
        std::size_t line = at;
        while (line < headersEnd) {
            const auto lineEnd = body.find("\r\n", line);
            // headersEnd points at the CRLF that closes the last header line, so for that line
            // both positions are the same, and the step of 2 below then ends the loop.
            const std::string header = body.substr(line, std::min(lineEnd, headersEnd) - line);
            const auto colon = header.find(':');
            if (colon != std::string::npos) {
                const std::string name = ToLower(header.substr(0, colon));
                const std::string value = Trim(header.substr(colon + 1));
                if (name == "content-disposition") {
                    part.name = HeaderParameter(value, "name");
                    part.fileName = HeaderParameter(value, "filename");
                } else if (name == "content-type") {
                    part.contentType = value;
                }
            }
            line = lineEnd + 2;
        }
        part.body = body.substr(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(part);
        // Skips only the CRLF, so that at stands on the delimiter again, as the top of the loop
        // expects.
        at = next + 2;
    }
    return parts;
}

LoopbackHttpServer::LoopbackHttpServer(int status, std::string responseBody, Behaviour behaviour)
    : status_(status), responseBody_(std::move(responseBody)), behaviour_(behaviour)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so tests running side by side do not collide;
    // getsockname then tells which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Copied before close, which may overwrite errno.
        const std::string why = std::strerror(errno);
        ::close(listener_);
        throw std::runtime_error("cannot listen on the loopback address: " + why);
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is listening and port_ is set. A client may connect as soon as
    // the constructor returns, since the kernel queues it until Serve accepts.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: the thread must have ended before the listener is closed, or it could
    // poll a descriptor that is no longer its own.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::GetEndpoint() const
{
    // The path is only for show to the client: Handle records the target but gives the same answer
    // whatever it is.
    return "http://127.0.0.1:" + std::to_string(port_) + "/cgi-bin/crashreport.pl";
}

std::vector<ReceivedRequest> LoopbackHttpServer::GetRequests() const
{
    // Returns a copy made under the lock, so the caller can look through it while the server
    // thread adds more.
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so requests that came in earlier count too. False
    // means the timeout passed first.
    return received_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

int LoopbackHttpServer::UnusedPort()
{
    // Binds to a port the kernel picks, reads its number and closes the socket without ever
    // listening on it.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

void LoopbackHttpServer::Serve()
{
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Zero is a timeout and a negative value an error such as an interrupted call; both just
        // lead back to the stop_ test.
        if (::poll(&waiting, 1, static_cast<int>(PollInterval.count())) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Counted before anything is read, so a client that connects and sends nothing is counted
        // as well.
        ++connections_;
        Handle(client);
        ::close(client);
    }
}

bool LoopbackHttpServer::ReadMore(int client, std::string& buffer) const
{
    // Waits for one successful recv and appends what it brought. False means the client closed,
    // the read failed, the time ran out or the server is stopping, and Handle then drops the
    // request without recording it.
    const auto deadline = std::chrono::steady_clock::now() + ReadLimit;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(PollInterval.count())) <= 0)
            continue;
        char chunk[16384];
        const ssize_t received = ::recv(client, chunk, sizeof(chunk), 0);
        if (received <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(received));
        return true;
    }
    return false;
}

void LoopbackHttpServer::WaitUntilStopped(int client) const
{
    while (!stop_) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(PollInterval.count())) > 0) {
            // Bytes that still arrive are read and thrown away; the read is there to notice the
            // client closing the connection.
            char chunk[4096];
            if (::recv(client, chunk, sizeof(chunk), 0) <= 0)
                return; // the client gave up
        }
    }
}

void LoopbackHttpServer::AnswerBroken(int client) const
{
    const std::string status = "HTTP/1.1 " + std::to_string(status_) + " " + ReasonPhrase(status_) + "\r\n";
    std::string start = status;
    std::string more;
    switch (behaviour_) {
    case Behaviour::EndlessBody:
        // No Content-Length is sent, so the client can tell the end of the body only from the
        // connection closing.
        start += "Content-Type: text/plain\r\nConnection: close\r\n\r\n";
        more = std::string(64 * 1024, 'x');
        break;
    case Behaviour::EndlessHeaderLine:
        // Deliberately without a CRLF: everything sent afterwards extends this one header value.
        start += "X-Endless: ";
        more = std::string(64 * 1024, 'h');
        break;
    case Behaviour::EndlessHeaderLines:
        // 2048 lines of 20 bytes make blocks of 40960 bytes. The blank line that would end the
        // headers is never sent.
        for (int i = 0; i < 2048; ++i)
            more += "X-Again: and again\r\n";
        break;
    default:
        start += "Content-Type: text/plain\r\nConnection: close\r\n\r\n";
        more = "x";
        break;
    }
    // A client that stops reading must not hold the server (and the test) for ever.
    const timeval sendLimit{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    if (!SendAll(client, start))
        return;
    // Until the client gives up or the test ends.
    while (!stop_ && SendAll(client, more)) {
        if (behaviour_ == Behaviour::TrickleBody)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void LoopbackHttpServer::Handle(int client)
{
    std::string buffer;
    std::size_t headersEnd;
    // The headers may come in several pieces, so the buffer is searched again after each read. It
    // may already hold the start of the body when the loop ends.
    while ((headersEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(client, buffer))
            return;
    }

    ReceivedRequest request;
    std::size_t line = 0;
    bool first = true;
    while (line < headersEnd) {
        const auto lineEnd = buffer.find("\r\n", line);
        const std::string text = buffer.substr(line, lineEnd - line);
        if (first) {
            const auto space = text.find(' ');
            request.method = text.substr(0, space);
            // For GET /a HTTP/1.1 the spaces are at 3 and 6, so the target is the 2 characters
            // from position 4.
            request.target = text.substr(space + 1, text.find(' ', space + 1) - space - 1);
            first = false;
        } else if (const auto colon = text.find(':'); colon != std::string::npos) {
            request.headers[ToLower(text.substr(0, colon))] = Trim(text.substr(colon + 1));
        }
        line = lineEnd + 2;
    }
    buffer.erase(0, headersEnd + 4);

    // A client that sent this header may hold its body back until it sees the interim answer.
    // Looking a header up with [] adds an empty entry when it is absent, so the recorded map can
    // hold names the client did not send.
    if (ToLower(request.headers["expect"]) == "100-continue")
        SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");

    if (ToLower(request.headers["transfer-encoding"]) == "chunked") {
        std::size_t at = 0;
        for (;;) {
            std::size_t sizeEnd;
            while ((sizeEnd = buffer.find("\r\n", at)) == std::string::npos)
                if (!ReadMore(client, buffer))
                    return;
            const std::size_t size = std::stoul(buffer.substr(at, sizeEnd - at), nullptr, 16);
            // A chunk is its size in hex, CRLF, the data and CRLF. For 4, CRLF, Wiki, CRLF at
            // position 0, sizeEnd is 1, so 9 bytes are needed and the next chunk starts at 9. The
            // chunk of size 0 ends the body.
            while (buffer.size() < sizeEnd + 2 + size + 2)
                if (!ReadMore(client, buffer))
                    return;
            request.body.append(buffer, sizeEnd + 2, size);
            at = sizeEnd + 2 + size + 2;
            if (size == 0)
                break;
        }
    } else {
        const std::size_t length =
            std::stoul(request.headers.count("content-length") ? request.headers["content-length"] : "0");
        std::size_t discarded = 0;
        while (discarded + buffer.size() < length) {
            if (!ReadMore(client, buffer))
                return;
            if (behaviour_ == Behaviour::DiscardBody) {
                // Dropping the bytes after each read keeps memory small for huge uploads; the sum
                // of discarded and buffered bytes still shows when the length is reached.
                discarded += buffer.size();
                buffer.clear();
            }
        }
        request.body = buffer.substr(0, length - discarded);
        request.bodySize = length;
    }
    if (request.bodySize == 0)
        request.bodySize = request.body.size();
    request.parts = ParseMultipartForm(request.headers["content-type"], request.body);

    {
        // Stored before the answer goes out, so a test whose client has its answer finds the
        // request in GetRequests.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    received_.notify_all();

    if (behaviour_ == Behaviour::NeverAnswer) {
        WaitUntilStopped(client);
        return;
    }
    if (behaviour_ != Behaviour::Answer && behaviour_ != Behaviour::DiscardBody) {
        AnswerBroken(client);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(status_) + " " + ReasonPhrase(status_) + "\r\n";
    // Gives a redirect status a target on this same server, so a client that follows it shows up
    // as another request.
    if (status_ >= 300 && status_ < 400)
        answer += "Location: /elsewhere\r\n";
    answer += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(responseBody_.size()) +
              "\r\nConnection: close\r\n\r\n" + responseBody_;
    SendAll(client, answer);
}
