#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One part of a multipart/form-data body.
struct ReceivedFormPart
{
    std::string name;
    std::string fileName; // empty for a text part
    std::string contentType;
    std::string body;
};

struct ReceivedRequest
{
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;                           // empty when the server discards bodies
    std::size_t bodySize = 0;                   // as received
    std::vector<ReceivedFormPart> parts;        // when the body is multipart/form-data
};

// An HTTP server on 127.0.0.1 for one test: it records every request and answers each with the status it was
// made with, or never answers at all (holding the connection until it is stopped), or answers in one of the broken
// ways below. Every wait is bounded.
class LoopbackHttpServer
{
public:
    enum class Behaviour
    {
        Answer,
        NeverAnswer,
        DiscardBody,        // answers, but keeps only the size of each request's body
        EndlessBody,        // the status, then a body that never ends
        EndlessHeaderLine,  // the status line, then one header line that never ends
        EndlessHeaderLines, // the status line, then header lines that never end
        TrickleBody         // the status, then a body of one byte every 100 ms
    };

    explicit LoopbackHttpServer(int status = 200, std::string responseBody = "OK",
                                Behaviour behaviour = Behaviour::Answer);
    ~LoopbackHttpServer();

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int GetPort() const { return port_; }
    std::string GetEndpoint() const;
    std::vector<ReceivedRequest> GetRequests() const;
    // True once at least count requests were read completely.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Connections accepted, complete or not.
    int GetConnectionCount() const { return connections_; }

    // A loopback port nobody listens on: connecting to it is refused.
    static int UnusedPort();

private:
    void Serve();
    void Handle(int client);
    bool ReadMore(int client, std::string& buffer) const;
    void WaitUntilStopped(int client) const;
    void AnswerBroken(int client) const;

    int status_;
    std::string responseBody_;
    Behaviour behaviour_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

// Splits a multipart/form-data body (the boundary taken from the content type).
std::vector<ReceivedFormPart> ParseMultipartForm(const std::string& contentType, const std::string& body);
