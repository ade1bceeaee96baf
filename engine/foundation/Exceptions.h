#pragma once

#include <string>

// The game's exception types. None derives from std::exception: catchers name them.
// Copying an exception copies its message only; a copy never logs or runs the fatal road.

class TGeneralException
{
public:
    explicit TGeneralException(std::string message) : m_message(std::move(message)) {}
    TGeneralException(const TGeneralException&) = default;
    TGeneralException& operator=(const TGeneralException&) = default;
    virtual ~TGeneralException() = default;

    const std::string& GetMessage() const { return m_message; }

private:
    std::string m_message;
};

// Constructing one logs "FATAL EXCEPTION: ", flushes the main log and runs the fatal-error
// handler (crash report, crash-report program) before the raiser throws it.
class TFatalException : public TGeneralException
{
public:
    explicit TFatalException(const std::string& message);
    TFatalException(const TFatalException&) = default;
    TFatalException& operator=(const TFatalException&) = default;
};

// Errors in data. Constructing one logs "ParseException occurred: " and the text.
class ParseException : public TGeneralException
{
public:
    explicit ParseException(const std::string& message);
    ParseException(const ParseException&) = default;
    ParseException& operator=(const ParseException&) = default;
};

class TOutOfDiskSpaceException : public ParseException
{
public:
    TOutOfDiskSpaceException();
    TOutOfDiskSpaceException(const TOutOfDiskSpaceException&) = default;
};

namespace GFX {
// Ends the processing of one input event silently; the input dispatch drops the event.
class EventProcessingAbortException : public TGeneralException
{
public:
    EventProcessingAbortException() : TGeneralException("uncaught EventProcessingAbortException") {}
};

// The application's fatal-exception handler, given the exception's text. TFatalException calls it
// from its constructor. Null means no handler (only the log line is written).
using FatalExceptionHandler = void (*)(const std::string& message);
void SetFatalExceptionHandler(FatalExceptionHandler handler);
FatalExceptionHandler GetFatalExceptionHandler();

} // namespace GFX
