/*
 * Fetches one HTTP/1.x response over a TCP socket on a worker thread, with a parser that knows
 * nothing of the socket. Run opens, resolves, connects and sends, then passes each received piece
 * to Feed, which moves through status line, headers and body, and for chunked bodies also
 * trailers. Atomic flags carry the stop request and the result between owner and worker, while
 * status, headers and body are published once, under the mutex, when Run ends. Start clears the
 * flags, so a Cancel made before it has no effect.
 */
#include "engine/foundation/HTTPTransfer.h"

#include "platform/Socket.h"
#include <algorithm>
#include <cctype>
#include <limits>

namespace GFX {
namespace {
constexpr std::size_t ReceiveBufferSize = 256;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Header values lose the blanks and tabs around them, nothing else.
std::string TrimBlanks(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

// Only decimal digits; false for anything else and for a value beyond 64 bits.
bool ParseContentLength(const std::string& text, std::uint64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as unsigned overflow would wrap silently. With
        // 1844674407370955161 collected, a next digit of 5 just fits 64 bits, while 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}
} // namespace

bool ParseInteger(const std::string& text, std::int64_t& value)
{
    // Set first and written again only on success, so each failure leaves 0.
    value = 0;
    if (text.empty())
        return false;
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative)
        at = 1;
    int radix = 10;
    // The prefix must open the text, so "-0x10" stays decimal and fails at the x.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        at = 2;
    }
    if (at == text.size())
        return false;
    // Collected as a negative number so that the most negative value still fits.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t result = 0;
    for (; at < text.size(); ++at) {
        const int digit = radix == 16 ? HexDigitValue(text[at]) : (IsDigit(text[at]) ? text[at] - '0' : -1);
        if (digit < 0)
            return false;
        // Division truncates toward zero, which for negative numbers gives the lowest result that
        // can still take this digit. "-12" runs through -1 and then -1 * 10 - 2 = -12.
        if (result < (lowest + digit) / radix)
            return false;
        result = result * radix - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart: 9223372036854775808 is collected without
        // overflow but cannot be negated.
        if (result == lowest)
            return false;
        result = -result;
    }
    value = result;
    return true;
}

std::string TrimWhitespace(const std::string& text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    // The backward search stops at begin, so text of white space alone gives an empty copy.
    const auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    return std::string(begin, end);
}

HTTPResponseParser::HTTPResponseParser(const HTTPLimits& limits) : m_limits(limits) {}

HTTPResult HTTPResponseParser::Feed(std::string_view bytes)
{
    if (m_stage == Stage::Ended || bytes.empty())
        return m_result;
    // A line or a chunk's end may be split between two calls, so unparsed bytes stay in m_pending
    // until more arrive.
    m_pending.append(bytes);
    Parse();
    if (m_stage == Stage::Ended)
        m_pending.clear();
    else
        m_pending.erase(0, m_consumed);
    m_consumed = 0;
    return m_result;
}

HTTPResult HTTPResponseParser::Close()
{
    switch (m_stage) {
    case Stage::Ended:
        break;
    case Stage::OpenBody:
        // Without a length or chunks, the close is what ends the body.
        End(HTTPResult::Success);
        break;
    case Stage::Trailers:
        // The final chunk has arrived; only the optional trailers were cut short.
        End(HTTPResult::Success);
        break;
    default:
        End(HTTPResult::Truncated);
        break;
    }
    return m_result;
}

void HTTPResponseParser::End(HTTPResult result)
{
    m_result = result;
    m_stage = Stage::Ended;
}

bool HTTPResponseParser::TakeLine(std::string& line)
{
    const std::size_t end = m_pending.find("\r\n", m_consumed);
    std::size_t length = (end == std::string::npos ? m_pending.size() : end) - m_consumed;
    // A line that can no longer end within the limit is refused before it is stored any further; a "\r" at the
    // very end may still be the start of the line's end.
    if (end == std::string::npos && length > 0 && m_pending.back() == '\r')
        --length;
    // For an unfinished line this measures what has arrived so far; a line of exactly
    // maxLineLength characters passes.
    if (length > m_limits.maxLineLength) {
        End(HTTPResult::TooLarge);
        return false;
    }
    if (end == std::string::npos)
        return false;
    line.assign(m_pending, m_consumed, length);
    m_consumed = end + 2;
    return true;
}

bool HTTPResponseParser::CountHeaderBytes(std::size_t count)
{
    // The 2 is the line's "\r\n". Status line, headers and trailers share this one total;
    // chunk-size lines are not counted.
    m_headerBytes += count + 2;
    if (m_headerBytes > m_limits.maxHeaderBytes) {
        End(HTTPResult::TooLarge);
        return false;
    }
    return true;
}

// Runs the stage machine until it ends or a stage needs more bytes than are pending; a return for
// lack of bytes leaves m_stage and m_consumed where the next Feed resumes.
void HTTPResponseParser::Parse()
{
    std::string line;
    while (m_stage != Stage::Ended) {
        const std::string_view available = std::string_view(m_pending).substr(m_consumed);
        switch (m_stage) {
        case Stage::StatusLine:
            if (!TakeLine(line) || !CountHeaderBytes(line.size()))
                return;
            ParseStatusLine(line);
            break;
        case Stage::Headers:
            if (!TakeLine(line) || !CountHeaderBytes(line.size()))
                return;
            if (line.empty())
                EndOfHeaders();
            else
                ParseHeaderLine(line);
            break;
        case Stage::FixedBody:
        case Stage::ChunkData: {
            if (available.empty())
                return;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(available.size(), m_left));
            AppendBody(available.substr(0, take));
            m_consumed += take;
            m_left -= take;
            // The stage is tested again because AppendBody may have ended the parse with TooLarge,
            // which must not be overwritten.
            if (m_stage == Stage::FixedBody && m_left == 0)
                End(HTTPResult::Success);
            else if (m_stage == Stage::ChunkData && m_left == 0)
                m_stage = Stage::ChunkEnd;
            break;
        }
        case Stage::OpenBody:
            if (available.empty())
                return;
            AppendBody(available);
            m_consumed += available.size();
            break;
        case Stage::ChunkSize:
            if (!TakeLine(line))
                return;
            ParseChunkSize(line);
            break;
        case Stage::ChunkEnd:
            if (available.empty())
                return;
            // A lone "\r" is accepted for now and waits for its "\n"; any other first byte fails
            // at once.
            if (available[0] != '\r' || (available.size() >= 2 && available[1] != '\n')) {
                End(HTTPResult::Malformed);
                return;
            }
            if (available.size() < 2)
                return;
            m_consumed += 2;
            m_stage = Stage::ChunkSize;
            break;
        case Stage::Trailers:
            if (!TakeLine(line) || !CountHeaderBytes(line.size()))
                return;
            if (line.empty())
                End(HTTPResult::Success);
            break;
        case Stage::Ended:
            return;
        }
    }
}

void HTTPResponseParser::ParseStatusLine(const std::string& line)
{
    // "HTTP/1.x SSS" with an optional reason phrase after one more blank.
    const bool wellFormed = line.size() >= 12 && line.compare(0, 7, "HTTP/1.") == 0 && IsDigit(line[7]) &&
                            line[8] == ' ' && IsDigit(line[9]) && IsDigit(line[10]) && IsDigit(line[11]) &&
                            (line.size() == 12 || line[12] == ' ');
    if (!wellFormed) {
        End(HTTPResult::Malformed);
        return;
    }
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    // Any status but 200 ends the parse here, so headers and body stay empty for 404, 204 or a
    // redirect alike.
    if (m_status == 404)
        End(HTTPResult::NotFound);
    else if (m_status != 200)
        End(HTTPResult::BadStatus);
    else
        m_stage = Stage::Headers;
}

void HTTPResponseParser::ParseHeaderLine(const std::string& line)
{
    const std::size_t colon = line.find(':');
    // find_first_of gives npos when there is no blank, which is never below colon. Blanks after
    // the colon pass; one before it, as in a folded continuation line, is refused.
    if (colon == 0 || colon == std::string::npos || line.find_first_of(" \t") < colon) {
        End(HTTPResult::Malformed);
        return;
    }
    std::string name = line.substr(0, colon);
    std::string value = TrimBlanks(std::string_view(line).substr(colon + 1));
    if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
        if (!EqualsIgnoringCase(value, "identity"))
            m_chunked = true;
    } else if (EqualsIgnoringCase(name, "Content-Length")) {
        std::uint64_t length = 0;
        // Two different lengths leave no way to tell where the body ends.
        if (!ParseContentLength(value, length) || (m_hasContentLength && length != m_contentLength)) {
            End(HTTPResult::Malformed);
            return;
        }
        m_hasContentLength = true;
        m_contentLength = length;
    }
    m_headers.emplace_back(std::move(name), std::move(value));
}

void HTTPResponseParser::EndOfHeaders()
{
    // Chunked framing wins over a content length, which is then ignored.
    if (m_chunked) {
        m_stage = Stage::ChunkSize;
    } else if (m_hasContentLength) {
        if (m_contentLength > m_limits.maxBodySize) {
            End(HTTPResult::TooLarge);
        } else if (m_contentLength == 0) {
            // FixedBody waits for at least one byte, so a body of length 0 has to end here.
            End(HTTPResult::Success);
        } else {
            m_left = m_contentLength;
            m_stage = Stage::FixedBody;
        }
    } else {
        m_stage = Stage::OpenBody;
    }
}

void HTTPResponseParser::ParseChunkSize(const std::string& line)
{
    // Chunk extensions (";name=value") carry nothing the body needs.
    const std::string size = TrimWhitespace(line.substr(0, line.find(';')));
    std::int64_t value = 0;
    // The added prefix selects ParseInteger's hexadecimal branch, so "1A" gives 26. A sign or a
    // second "0x" fails as a bad digit.
    if (size.empty() || !ParseInteger("0x" + size, value) || value < 0) {
        End(HTTPResult::Malformed);
        return;
    }
    if (value == 0) {
        m_stage = Stage::Trailers;
        return;
    }
    // The room left is the limit minus the body, clamped so that the unsigned subtraction cannot
    // wrap. With a limit of 100 and 80 bytes stored, a chunk of 20 passes and one of 21 is refused
    // before its data is read.
    if (static_cast<std::uint64_t>(value) > m_limits.maxBodySize - std::min(m_body.size(), m_limits.maxBodySize)) {
        End(HTTPResult::TooLarge);
        return;
    }
    m_left = static_cast<std::uint64_t>(value);
    m_stage = Stage::ChunkData;
}

void HTTPResponseParser::AppendBody(std::string_view bytes)
{
    // Fixed and chunked bodies were already checked by their announced size; this test is what
    // bounds an open body.
    if (bytes.size() > m_limits.maxBodySize - std::min(m_body.size(), m_limits.maxBodySize)) {
        End(HTTPResult::TooLarge);
        return;
    }
    m_body.append(bytes);
}

HTTPTransfer::~HTTPTransfer()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    Cancel();
    if (m_thread.joinable())
        m_thread.join();
}

std::string HTTPTransfer::MakeGetRequest(const std::string& host, const std::string& path)
{
    return "GET " + (path.empty() ? std::string("/") : path) + " HTTP/1.1\r\nHost: " + host +
           "\r\nConnection: close\r\n\r\n";
}

bool HTTPTransfer::Start(const std::string& host, std::uint16_t port, std::string request, const HTTPLimits& limits)
{
    // The thread stays joinable after Run has ended, until the destructor joins it, which is what
    // limits an object to one run.
    if (m_thread.joinable())
        return false;
    m_host = host;
    m_port = port;
    m_request = std::move(request);
    m_limits = limits;
    m_result = HTTPResult::InProgress;
    m_stopped = false;
    m_cancelRequested = false;
    // Set before the thread exists, so a WaitUntilFinished right after Start cannot take the
    // transfer for finished.
    m_running = true;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        m_running = false;
        throw;
    }
    return true;
}

void HTTPTransfer::Cancel()
{
    // The order matters: Run tests m_cancelRequested at its end, after seeing m_stopped. Reversed,
    // it could leave its steps, find no cancel request and report Success.
    m_cancelRequested = true;
    m_stopped = true;
}

bool HTTPTransfer::WaitUntilFinished(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Run clears m_running under the same mutex, so its notification cannot fall between the test
    // and the wait.
    return m_finished.wait_for(lock, timeout, [this] { return !m_running.load(); });
}

int HTTPTransfer::GetStatus() const
{
    const std::lock_guard lock(m_mutex);
    return m_status;
}

HTTPHeaders HTTPTransfer::GetHeaders() const
{
    const std::lock_guard lock(m_mutex);
    return m_headers;
}

std::string HTTPTransfer::GetBody() const
{
    const std::lock_guard lock(m_mutex);
    return m_body;
}

void HTTPTransfer::Fail(HTTPResult result)
{
    // The result is stored before the flag, so an owner who sees IsStopped can already read the
    // reason.
    m_result = result;
    m_stopped = true;
}

void HTTPTransfer::Run()
{
    HTTPResponseParser parser(m_limits);
    platform::TcpSocket socket;
    // A failure sets m_stopped, which each later step checks, so control falls through to the
    // publishing block at the end instead of returning early.
    if (!socket.Open())
        Fail(HTTPResult::SocketFailed);

    platform::IPv4Address address{};
    if (!m_stopped) {
        const auto resolved = platform::ResolveIPv4(m_host);
        if (resolved)
            address = *resolved;
        else
            Fail(HTTPResult::ResolveFailed);
    }

    if (!m_stopped) {
        switch (socket.Connect(address, m_port, m_limits.connectTimeout, m_stopped)) {
        case platform::SocketStatus::Done:
        case platform::SocketStatus::Stopped:
            break;
        case platform::SocketStatus::TimedOut:
            Fail(HTTPResult::TimedOut);
            break;
        default:
            Fail(HTTPResult::ConnectFailed);
            break;
        }
    }

    if (!m_stopped && !m_request.empty()) {
        std::size_t sent = 0;
        const platform::SocketStatus status = socket.SendAll(m_request, sent, m_limits.receiveTimeout, m_stopped);
        m_request.erase(0, sent);
        if (status == platform::SocketStatus::TimedOut)
            Fail(HTTPResult::TimedOut);
        else if (status != platform::SocketStatus::Done && status != platform::SocketStatus::Stopped)
            Fail(HTTPResult::SendFailed);
    }

    char buffer[ReceiveBufferSize];
    while (!m_stopped) {
        std::size_t received = 0;
        const platform::SocketStatus status =
            socket.Receive(buffer, sizeof(buffer), received, m_limits.receiveTimeout, m_stopped);
        HTTPResult outcome = HTTPResult::InProgress;
        if (status == platform::SocketStatus::Done)
            outcome = parser.Feed(std::string_view(buffer, received));
        else if (status == platform::SocketStatus::Closed)
            outcome = parser.Close();
        else if (status == platform::SocketStatus::TimedOut)
            outcome = HTTPResult::TimedOut;
        else if (status == platform::SocketStatus::Failed)
            // A reset connection is no end of the body, even for a body that ends with the connection.
            outcome = HTTPResult::Truncated;
        else
            break;
        if (outcome == HTTPResult::Success)
            break;
        if (outcome != HTTPResult::InProgress)
            Fail(outcome);
    }
    socket.Close();

    {
        const std::lock_guard lock(m_mutex);
        // Filled on failure and cancellation too, so a truncated response still shows the part
        // that arrived.
        m_status = parser.GetStatus();
        m_headers = parser.GetHeaders();
        m_body = parser.TakeBody();
        // Checked first, so a cancel that comes just after the last byte still counts, and it
        // replaces even a recorded failure.
        if (m_cancelRequested) {
            m_result = HTTPResult::Cancelled;
            m_stopped = true;
        } else if (m_result == HTTPResult::InProgress) {
            m_result = HTTPResult::Success;
        }
        // Cleared last, so once IsRunning gives false the result and the response are final.
        m_running = false;
    }
    m_finished.notify_all();
}
} // namespace GFX
