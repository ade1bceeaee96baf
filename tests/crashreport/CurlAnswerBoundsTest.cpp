/*
 * Checks that a transfer stays bounded in time and memory whatever a local server answers, and
 * that a large text part arrives intact from its file. The first test gives each kind of answer
 * its own loopback server and CurlHTTP object, posts a one-field form and compares outcome,
 * status, problem and stored sizes with a table. The second uploads just over 3 MiB, compares what
 * the server received with the original, then deletes the file and posts again with the same
 * object.
 */
#include "crashreport/CurlHTTP.h"

#include "tests/crashreport/support/LoopbackHttpServer.h"
#include "tests/crashreport/support/TestFolder.h"

#include <chrono>

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
using namespace std::chrono_literals;
using Behaviour = LoopbackHttpServer::Behaviour;
using Content = CurlHTTP::FormContent;
using Problem = CurlBase::Problem;

TEST(CurlHTTP, KeepsAFewKilobytesOfWhateverTheServerAnswers)
{
    struct Case
    {
        const char* label;
        int status;
        Behaviour behaviour;
        bool posted;
        int responseCode;
        Problem problem;
        bool bodyCut;
    };
    // A response code of -1 with Problem::None marks a transfer that failed without crossing a
    // size limit. An endless body after a 200 still counts as posted, because the status had
    // arrived before the body was cut.
    const Case cases[] = {
        // The status decides; the rest of the body is not read.
        {"a 200 with a body that never ends", 200, Behaviour::EndlessBody, true, 200, Problem::None, true},
        {"a 500 with a body that never ends", 500, Behaviour::EndlessBody, false, 500, Problem::None, true},
        {"a header line that never ends", 200, Behaviour::EndlessHeaderLine, false, -1, Problem::AnswerHeaderTooLong,
         false},
        {"header lines that never end", 200, Behaviour::EndlessHeaderLines, false, -1, Problem::AnswerHeaderTooLong,
         false},
        // Ended by the total time-out.
        {"a body that trickles", 200, Behaviour::TrickleBody, false, -1, Problem::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoopbackHttpServer server(c.status, "", c.behaviour);
        CurlHTTP transfer(server.GetEndpoint(), "", "", nullptr, false, false);
        // Short, because the trickling body lasts until this runs out. The endless answers are to
        // be stopped by their size instead.
        transfer.SetTimeouts(2, 2);
        transfer.SetVerbose(true);
        ASSERT_TRUE(transfer.AddFormPart(false, "appid", Content::CopyContents, "marrowdale"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(transfer.PostForm(""), c.posted) << transfer.GetErrorText();
        // Far above the limit, for a loaded machine; a transfer that reads on ends only when the server stops.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
        EXPECT_EQ(transfer.GetResponseCode(), c.responseCode);
        EXPECT_EQ(transfer.GetProblem(), c.problem);
        EXPECT_EQ(transfer.IsResponseBodyCut(), c.bodyCut);
        EXPECT_LE(transfer.GetResponseHeader().size(), CurlBase::MaxResponseHeaderBytes);
        EXPECT_LE(transfer.GetResponseBody().size(), CurlBase::MaxResponseBodyBytes);
        EXPECT_LE(transfer.GetDebugTrace().size(), CurlBase::MaxDebugTraceBytes);
        // The endless body consists of 'x', so a cut body must be filled up to the limit exactly,
        // not merely stay below it.
        if (c.bodyCut) {
            EXPECT_EQ(transfer.GetResponseBody(), std::string(CurlBase::MaxResponseBodyBytes, 'x'));
        }
        if (!c.posted && c.responseCode < 0) {
            // Never "the transfer failed: " and nothing after it.
            EXPECT_NE(transfer.GetErrorText(), "");
        }
    }
}

TEST(CurlHTTP, ATextPartIsReadFromItsFileAsTheFormIsSent)
{
    const TestFolder folder;
    std::string text;
    // Adds whole lines until the text reaches 3 * 1024 * 1024 = 3145728 bytes. The running number
    // makes a lost, repeated or swapped block show up in the comparison.
    for (int line = 0; text.size() < 3 * 1024 * 1024; ++line)
        text += "line " + std::to_string(line) + " of the crash report\n";
    const auto path = folder.Write("crashlogtext.txt", text);
    const LoopbackHttpServer server;
    CurlHTTP transfer(server.GetEndpoint(), "", "", nullptr, false, false);
    transfer.SetTimeouts(5, 30);
    transfer.SetVerbose(true);
    ASSERT_TRUE(transfer.AddFormPart(false, "crashlog", Content::TextFromFile, path.string()));
    // An empty path is refused at once and must not disturb the part added before it: the server
    // still sees exactly one part.
    EXPECT_FALSE(transfer.AddFormPart(false, "crashlog", Content::TextFromFile, ""));
    ASSERT_TRUE(transfer.PostForm("")) << transfer.GetErrorText();
    // The trace keeps the start of each block sent, not the whole upload.
    EXPECT_LE(transfer.GetDebugTrace().size(), CurlBase::MaxDebugTraceBytes);
    EXPECT_NE(transfer.GetDebugTrace().find("Header in: HTTP/1.1 200 OK"), std::string::npos);

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].parts.size(), 1u);
    EXPECT_EQ(requests[0].parts[0].name, "crashlog");
    EXPECT_EQ(requests[0].parts[0].fileName, "");
    EXPECT_EQ(requests[0].parts[0].contentType, "");
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 3 MiB.
    EXPECT_TRUE(requests[0].parts[0].body == text);

    // A file that is gone by the time of the post fails it.
    std::filesystem::remove(path);
    EXPECT_FALSE(transfer.PostForm(""));
    // Still the one request of the first post; the failed one adds none.
    EXPECT_EQ(server.GetRequests().size(), 1u);
}
} // namespace
