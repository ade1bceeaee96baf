/*
 * Supplies the endpoint and time-outs and decides which URLs may receive a report. FromEnvironment
 * only takes the endpoint over as text; its check happens in IsAllowedCrashReportEndpoint, which
 * CrashReportSender calls before preparing anything.
 */
#include "crashreport/CrashReportSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <arpa/inet.h>
#include <curl/curl.h>

namespace crashreport {

namespace {
struct CurlUrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlTextDeleter
{
    void operator()(char* text) const { curl_free(text); }
};

std::string GetUrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    // A missing part gives an empty string. Otherwise curl has allocated the text: it is copied
    // into the result, and owner then frees it with curl_free.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return {};
    std::unique_ptr<char, CurlTextDeleter> owner(text);
    return text;
}

std::string ToLower(std::string text)
{
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsLoopbackHost(std::string host)
{
    host = ToLower(host);
    if (host == "localhost")
        return true;
    // A URL writes an IPv6 host in brackets, as in [::1], which inet_pton does not accept.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}
} // namespace

CrashReportSettings CrashReportSettings::FromEnvironment()
{
    CrashReportSettings settings;
    if (const char* endpoint = std::getenv("KESTRANY_ENDPOINT"); endpoint && *endpoint)
        settings.endpoint = endpoint;
    if (const char* timeout = std::getenv("KESTRANY_TIMEOUT_SECONDS"); timeout && *timeout) {
        const std::string text = timeout;
        long seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must be a number: "90s" stops at the "s" and is refused, as are " 90",
        // "0" and values too large for a long.
        if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) {
            std::cerr << "kestrany: KESTRANY_TIMEOUT_SECONDS=\"" << text
                      << "\" is not a positive number of seconds; keeping " << settings.totalTimeoutSeconds << "\n";
        } else {
            settings.totalTimeoutSeconds = seconds;
            // With 10 seconds both limits become 10; with 300 the connect limit keeps its default
            // of 15.
            settings.connectTimeoutSeconds = std::min(settings.connectTimeoutSeconds, seconds);
        }
    }
    return settings;
}

bool IsAllowedCrashReportEndpoint(const std::string& url, std::string& whyNot)
{
    std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl_url());
    // Without flags curl does not guess a scheme, so a bare host name fails here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        whyNot = "\"" + url + "\" is not a URL";
        return false;
    }
    const std::string scheme = ToLower(GetUrlPart(parsed.get(), CURLUPART_SCHEME));
    const std::string host = GetUrlPart(parsed.get(), CURLUPART_HOST);
    if (scheme == "https" && !host.empty())
        return true;
    if (scheme == "http" && IsLoopbackHost(host))
        return true;
    whyNot = "\"" + url + "\" is neither https nor http to a loopback address";
    return false;
}

} // namespace crashreport
