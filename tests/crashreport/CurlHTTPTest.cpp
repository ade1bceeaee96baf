/*
 * Exercises CurlHTTP from the outside: a test starts a loopback server, builds a transfer to it,
 * adds form parts, posts, and then compares the transfer's own account (code, body, header, trace,
 * error text) with the requests the server recorded. Parts are added before the post and stay with
 * the object, so some tests post twice. The event test goes one step further and routes progress,
 * begin and end events into a recording wxWidgets handler, whose queue it empties by hand because
 * no event loop runs here.
 */
#include "crashreport/CurlHTTP.h"
#include "crashreport/CurlEvents.h"

#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/TestFolder.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
using namespace std::chrono_literals;
using Content = CurlHTTP::FormContent;

// A transfer to the test's own server, with short time-outs so a mistake cannot stall the suite.
std::unique_ptr<CurlHTTP> MakeTransfer(const std::string& url, wxEvtHandler* handler = nullptr,
                                       bool progressEvents = false, bool beginEndEvents = false)
{
    auto transfer = std::make_unique<CurlHTTP>(url, "", "", handler, progressEvents, beginEndEvents);
    transfer->SetTimeouts(5, 10);
    return transfer;
}

TEST(CurlHTTP, AnEmptyFormIsNotPosted)
{
    const LoopbackHttpServer server;
    auto transfer = MakeTransfer(server.GetEndpoint());
    EXPECT_FALSE(transfer->PostForm(""));
    // A connection would be counted on the server's side, so a stray one gets a moment to show up
    // before the count is read.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(server.GetConnectionCount(), 0);
}

TEST(CurlHTTP, OnlyA2xxAnswerIsASuccess)
{
    struct Case
    {
        int status;
        bool success;
    };
    // 200 and 299 are the edges inside the accepted range, 199 and 300 the nearest values outside
    // it.
    const Case cases[] = {{200, true},  {299, true},  {199, false}, {300, false},
                          {302, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const LoopbackHttpServer server(c.status, "answer " + std::to_string(c.status));
        auto transfer = MakeTransfer(server.GetEndpoint());
        ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
        EXPECT_EQ(transfer->PostForm(""), c.success);
        // In HTTP a 1xx status is only interim and a final answer should follow it. For 199 the
        // test therefore expects the post to fail but says nothing about code or body.
        if (c.status >= 200) {
            EXPECT_EQ(transfer->GetResponseCode(), c.status);
            EXPECT_EQ(transfer->GetResponseBody(), "answer " + std::to_string(c.status));
        }
        // Redirects are not followed.
        EXPECT_EQ(server.GetRequests().size(), 1u);
    }
}

TEST(CurlHTTP, PostsTextAndFilePartsToTheBaseUrl)
{
    const TestFolder folder;
    // The explicit length of 11 keeps the zero byte and the word after it; without it the string
    // would end after four bytes. The same literal is compared on arrival, so a part cut at the
    // zero is noticed.
    const auto zip = folder.Write("crashreport.zip", std::string("PK\x03\x04\0binary", 11));
    const LoopbackHttpServer server;
    auto transfer = MakeTransfer(server.GetEndpoint());
    ASSERT_TRUE(transfer->AddFormPart(false, "desc", Content::CopyContents, "line one\nline two"));
    ASSERT_TRUE(transfer->AddFormPart(false, "dump", Content::File, zip.string()));
    ASSERT_TRUE(transfer->PostForm(""));
    EXPECT_EQ(transfer->GetCurrentURL(), server.GetEndpoint());
    EXPECT_NE(transfer->GetResponseHeader().find("HTTP/1.1 200"), std::string::npos);

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/cgi-bin/crashreport.pl");
    ASSERT_EQ(requests[0].parts.size(), 2u);
    EXPECT_EQ(requests[0].parts[0].name, "desc");
    // A text part carries no file name, while a file part sends the last component of its path
    // without the folder.
    EXPECT_EQ(requests[0].parts[0].fileName, "");
    EXPECT_EQ(requests[0].parts[0].body, "line one\nline two");
    EXPECT_EQ(requests[0].parts[1].name, "dump");
    EXPECT_EQ(requests[0].parts[1].fileName, "crashreport.zip");
    EXPECT_EQ(requests[0].parts[1].contentType, "application/octet-stream");
    EXPECT_EQ(requests[0].parts[1].body, std::string("PK\x03\x04\0binary", 11));
}

TEST(CurlHTTP, ARelativeUrlIsAppendedAndOneObjectPostsAgain)
{
    const LoopbackHttpServer server;
    // The base URL has no path here, so the whole request target comes from the argument of
    // PostForm.
    auto transfer = MakeTransfer("http://127.0.0.1:" + std::to_string(server.GetPort()));
    ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
    EXPECT_TRUE(transfer->PostForm("/cgi-bin/crashreport.pl"));
    EXPECT_TRUE(transfer->PostForm("/second"));
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/cgi-bin/crashreport.pl");
    // The second argument is joined to the base URL, not to the URL of the previous post;
    // otherwise the target would be /cgi-bin/crashreport.pl/second.
    EXPECT_EQ(requests[1].target, "/second");
    // Posting does not use up the form: the part added once is sent both times.
    EXPECT_EQ(requests[1].parts.size(), 1u);
}

TEST(CurlHTTP, AReceivedZeroByteIsKept)
{
    const LoopbackHttpServer server(200, std::string("a\0b", 3));
    auto transfer = MakeTransfer(server.GetEndpoint());
    ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
    ASSERT_TRUE(transfer->PostForm(""));
    EXPECT_EQ(transfer->GetResponseBody(), std::string("a\0b", 3));
}

TEST(CurlHTTP, ClearingDiscardsEarlierPartsAndRefusedPartsKeepTheForm)
{
    const LoopbackHttpServer server;
    auto transfer = MakeTransfer(server.GetEndpoint());
    ASSERT_TRUE(transfer->AddFormPart(false, "first", Content::CopyContents, "1"));
    // Passing true empties the form before adding, so "first" is gone and "second" is the only
    // part. The two refused calls that follow, one without a name and one without a path, must
    // leave it at that.
    ASSERT_TRUE(transfer->AddFormPart(true, "second", Content::CopyContents, "2"));
    EXPECT_FALSE(transfer->AddFormPart(false, "", Content::CopyContents, "no name"));
    EXPECT_FALSE(transfer->AddFormPart(false, "dump", Content::File, ""));
    ASSERT_EQ(transfer->GetFormParts().size(), 1u);
    ASSERT_TRUE(transfer->PostForm(""));
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].parts.size(), 1u);
    EXPECT_EQ(requests[0].parts[0].name, "second");
    EXPECT_EQ(requests[0].parts[0].body, "2");
}

TEST(CurlHTTP, AFilePartWhoseFileIsGoneFailsThePost)
{
    const LoopbackHttpServer server;
    auto transfer = MakeTransfer(server.GetEndpoint());
    // Adding succeeds although the path names nothing; the missing file is noticed only when the
    // form is posted.
    ASSERT_TRUE(transfer->AddFormPart(false, "dump", Content::File, "/nonexistent/crashreport.zip"));
    EXPECT_FALSE(transfer->PostForm(""));
}

TEST(CurlHTTP, TheVerboseTraceRecordsTheExchange)
{
    const LoopbackHttpServer server;
    auto transfer = MakeTransfer(server.GetEndpoint());
    ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
    ASSERT_TRUE(transfer->PostForm(""));
    // Without verbose mode a finished exchange leaves no trace at all.
    EXPECT_EQ(transfer->GetDebugTrace(), "");

    transfer->SetVerbose(true);
    ASSERT_TRUE(transfer->PostForm(""));
    const std::string& trace = transfer->GetDebugTrace();
    EXPECT_NE(trace.find("Header out: POST /cgi-bin/crashreport.pl HTTP/1.1\r\n"), std::string::npos) << trace;
    // A received header line keeps its own line end and the trace adds one more newline, hence the
    // three characters at the end.
    EXPECT_NE(trace.find("Header in: HTTP/1.1 200 OK\r\n\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Data out: "), std::string::npos);
    EXPECT_NE(trace.find("Data in: OK\n"), std::string::npos);
}

TEST(CurlHTTP, AServerThatNeverAnswersTimesOut)
{
    const LoopbackHttpServer server(200, "OK", LoopbackHttpServer::Behaviour::NeverAnswer);
    auto transfer = MakeTransfer(server.GetEndpoint());
    transfer->SetTimeouts(1, 1);
    ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(transfer->PostForm(""));
    // The time-outs are one second; the rest is slack for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // The server did receive the request, so the failure comes from waiting for the answer and not
    // from connecting or sending.
    EXPECT_EQ(server.GetRequests().size(), 1u);
    EXPECT_EQ(transfer->GetResponseCode(), -1);
    EXPECT_NE(transfer->GetErrorText(), "");
}

TEST(CurlHTTP, ARefusedConnectionFails)
{
    auto transfer = MakeTransfer("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) +
                                 "/cgi-bin/crashreport.pl");
    ASSERT_TRUE(transfer->AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
    EXPECT_FALSE(transfer->PostForm(""));
    EXPECT_NE(transfer->GetErrorText(), "");
}

TEST(CurlHTTP, OptionsOfTheWrongKindAreRefused)
{
    CurlHTTP transfer("http://127.0.0.1/", "", "", nullptr, false, false);
    // libcurl options each take one kind of argument: a long, a pointer to data such as a string,
    // a curl_off_t or a function pointer. One accepted call for each of the first three kinds is
    // followed by mismatches, such as a number for a URL or the text "5" for a time-out.
    EXPECT_TRUE(transfer.SetOption(CURLOPT_TIMEOUT, 5L));
    EXPECT_TRUE(transfer.SetOption(CURLOPT_URL, "http://127.0.0.1/"));
    EXPECT_TRUE(transfer.SetOption(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(4)));
    EXPECT_FALSE(transfer.SetOption(CURLOPT_URL, 5L));
    EXPECT_FALSE(transfer.SetOption(CURLOPT_TIMEOUT, "5"));
    EXPECT_FALSE(transfer.SetOption(CURLOPT_WRITEFUNCTION, static_cast<void*>(nullptr)));
}

// Collects the events of a transfer as plain values. Begin and end events become lines in one
// list, so their relative order can be compared too; progress events are only counted, since their
// number depends on timing.
class EventRecorder : public wxEvtHandler
{
public:
    EventRecorder()
    {
        Bind(CurlBeginPerformEventType,
             [this](CurlBeginPerformEvent& event) { seen.push_back("begin " + event.GetURL().utf8_string()); });
        Bind(CurlEndPerformEventType, [this](CurlEndPerformEvent& event) {
            seen.push_back("end " + event.GetURL().utf8_string() + " " + std::to_string(event.GetResponseCode()));
        });
        Bind(CurlProgressEventType, [this](CurlProgressEvent& event) {
            ++progressEvents;
            // Keeps the maximum, so it does not matter which progress event reports the highest
            // upload figure.
            largestUpload = std::max(largestUpload, event.GetUploadNow());
        });
    }
    // The handler delivers one queued event per call.
    void DeliverQueuedEvents()
    {
        // The list of pending events does not exist until the first event is queued, so the
        // pointer is tested before the list. It is a protected member of wxEvtHandler, which is
        // why the loop lives in this derived class.
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }

    std::vector<std::string> seen;
    int progressEvents = 0;
    double largestUpload = 0;
};

TEST(CurlHTTP, EventsAreQueuedToTheHandlerWhenAskedFor)
{
    const LoopbackHttpServer server;
    // Declared before the transfer, which holds a pointer to it, so that it is destroyed after the
    // transfer.
    EventRecorder recorder;
    auto transfer = MakeTransfer(server.GetEndpoint(), &recorder, true, true);
    ASSERT_TRUE(transfer->AddFormPart(false, "desc", Content::CopyContents, std::string(50000, 'x')));
    ASSERT_TRUE(transfer->PostForm(""));
    // Queued, not sent: nothing arrives before the handler processes its queue.
    EXPECT_TRUE(recorder.seen.empty());
    recorder.DeliverQueuedEvents();
    // The end event carries the code as it stood when the transfer ended: read only afterwards.
    const std::vector<std::string> expected = {"begin " + server.GetEndpoint(), "end " + server.GetEndpoint() + " -1"};
    EXPECT_EQ(recorder.seen, expected);
    EXPECT_GT(recorder.progressEvents, 0);
    // The field alone is 50000 bytes. The multipart boundaries and part headers count as upload
    // too, so the total must be larger.
    EXPECT_GT(recorder.largestUpload, 50000);

    EventRecorder quiet;
    // A handler is given but both flags are false, so the handler alone must not cause events.
    auto silent = MakeTransfer(server.GetEndpoint(), &quiet, false, false);
    ASSERT_TRUE(silent->AddFormPart(false, "desc", Content::CopyContents, "x"));
    ASSERT_TRUE(silent->PostForm(""));
    quiet.DeliverQueuedEvents();
    EXPECT_TRUE(quiet.seen.empty());
    EXPECT_EQ(quiet.progressEvents, 0);
}
} // namespace
