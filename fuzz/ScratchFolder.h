#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A private folder in the temporary folder for the files a fuzz target hands to the code under
// test. It is made at the first use and removed with everything in it when the run ends, so runs
// leave nothing behind.
namespace fuzzsupport {

class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with "/".
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace fuzzsupport
