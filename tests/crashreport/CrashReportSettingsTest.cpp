/*
 * Tests where a crash report may be sent and how long that may take.
 * CrashReportSettings::FromEnvironment starts from built-in defaults and lets two environment
 * variables replace them, keeping the default when a value is unusable.
 * IsAllowedCrashReportEndpoint then judges the address separately and gives a reason when it says
 * no.
 */
#include "crashreport/CrashReportSettings.h"

#include <cstdlib>

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
class ScopedVariable
{
public:
    // A null value removes the variable, whereas "" sets it to an empty string; the cases below
    // need both.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() { ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object, as string literals do.
    const char* name_;
};

TEST(CrashReportSettings, DefaultsArePlaceholderHttpsAndBoundedTimeOuts)
{
    // Both variables are removed first, so values set on the machine running the tests cannot hide
    // the defaults.
    const ScopedVariable endpoint("KESTRANY_ENDPOINT", nullptr);
    const ScopedVariable timeout("KESTRANY_TIMEOUT_SECONDS", nullptr);
    const CrashReportSettings settings = CrashReportSettings::FromEnvironment();
    EXPECT_EQ(settings.endpoint, "https://crashreports.marrowdale.invalid/cgi-bin/crashreport.pl");
    EXPECT_EQ(settings.connectTimeoutSeconds, 15);
    EXPECT_EQ(settings.totalTimeoutSeconds, 120);
    std::string whyNot;
    EXPECT_TRUE(IsAllowedCrashReportEndpoint(settings.endpoint, whyNot)) << whyNot;
}

TEST(CrashReportSettings, EnvironmentOverridesAndBadValuesKeepTheDefault)
{
    struct Case
    {
        const char* endpoint;
        const char* timeout;
        const char* expectedEndpoint;
        long expectedConnect;
        long expectedTotal;
    };
    // The timeout sets the total, and connecting may not take longer than that: 2 gives 2 and 2,
    // while 30 gives 15 and 30 because the default of 15 is already lower. Zero, negative numbers
    // and text are ignored, as is "10s", where digits are followed by something else. An empty
    // endpoint counts as not set.
    const Case cases[] = {
        {"http://127.0.0.1:8080/cgi-bin/crashreport.pl", "2", "http://127.0.0.1:8080/cgi-bin/crashreport.pl", 2, 2},
        {"", "30", CrashReportSettings::DefaultEndpoint, 15, 30},
        {nullptr, "0", CrashReportSettings::DefaultEndpoint, 15, 120},
        {nullptr, "-5", CrashReportSettings::DefaultEndpoint, 15, 120},
        {nullptr, "ten", CrashReportSettings::DefaultEndpoint, 15, 120},
        {nullptr, "10s", CrashReportSettings::DefaultEndpoint, 15, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        const ScopedVariable endpoint("KESTRANY_ENDPOINT", c.endpoint);
        const ScopedVariable timeout("KESTRANY_TIMEOUT_SECONDS", c.timeout);
        const CrashReportSettings settings = CrashReportSettings::FromEnvironment();
        EXPECT_EQ(settings.endpoint, c.expectedEndpoint);
        EXPECT_EQ(settings.connectTimeoutSeconds, c.expectedConnect);
        EXPECT_EQ(settings.totalTimeoutSeconds, c.expectedTotal);
    }
}

TEST(CrashReportSettings, OnlyHttpsOrPlainHttpToLoopbackIsAllowed)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case. Loopback means the whole 127.x.x.x range,
    // [::1] and localhost; 127.0.0.1.example.org merely starts like a loopback address and is an
    // ordinary host name. An address without a scheme is refused.
    const Case cases[] = {
        {"https://crashreports.example.org/cgi-bin/crashreport.pl", true},
        {"HTTPS://crashreports.example.org/cgi-bin/crashreport.pl", true},
        {"http://127.0.0.1:5000/cgi-bin/crashreport.pl", true},
        {"http://127.1.2.3/cgi-bin/crashreport.pl", true},
        {"http://localhost:5000/cgi-bin/crashreport.pl", true},
        {"http://[::1]:5000/cgi-bin/crashreport.pl", true},
        {"http://crashreports.example.org/cgi-bin/crashreport.pl", false},
        {"http://127.0.0.1.example.org/cgi-bin/crashreport.pl", false},
        {"http://128.0.0.1/cgi-bin/crashreport.pl", false},
        // Below the loopback range too: a check for "at least 127" would let these through.
        {"http://126.255.255.255/cgi-bin/crashreport.pl", false},
        {"http://10.0.0.1/cgi-bin/crashreport.pl", false},
        {"http://1.2.3.4/cgi-bin/crashreport.pl", false},
        {"http://0.0.0.0/cgi-bin/crashreport.pl", false},
        {"http://127.255.255.255/cgi-bin/crashreport.pl", true},
        {"http://[::2]/cgi-bin/crashreport.pl", false},
        {"ftp://127.0.0.1/cgi-bin/crashreport.pl", false},
        {"file:///etc/passwd", false},
        {"crashreports.example.org/cgi-bin/crashreport.pl", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, because the test below relies on it: a reason must be there when an
        // address is refused, and must stay empty when it is allowed.
        std::string whyNot;
        EXPECT_EQ(IsAllowedCrashReportEndpoint(c.url, whyNot), c.allowed) << c.url;
        EXPECT_EQ(whyNot.empty(), c.allowed) << c.url;
    }
}
} // namespace
