// Stands in for the crash-report program: appends its argument vector to the file named by
// CRASH_STUB_RECORD and exits. One record per start: each argument followed by a zero byte, then a
// line feed. The record goes out in one write, so a reader never sees half of it.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* recordPath = std::getenv("CRASH_STUB_RECORD");
    if (recordPath == nullptr)
        return 1;
    std::string record;
    for (int index = 0; index < argc; ++index) {
        record += argv[index];
        record += '\0';
    }
    record += '\n';
    const int descriptor = ::open(recordPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return 1;
    const bool written = ::write(descriptor, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    ::close(descriptor);
    return written ? 0 : 1;
}
