#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/ReadWholeFile.h"
#include "tests/support/TempFolder.h"

// A private folder for one test, removed with everything in it afterwards.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;
    std::filesystem::path MakeFolder(const std::string& name) const;

private:
    std::filesystem::path path_;
};

using testsupport::ReadWholeFile;

// Sets the modification time of a file or folder (not through a link) this far back.
void SetModificationTimeBack(const std::filesystem::path& path, std::chrono::seconds age);

// Points TMPDIR (where the program's temporary folder is made) somewhere else for one test.
class ScopedTemporaryFolder : public testsupport::ScopedEnvironment
{
public:
    explicit ScopedTemporaryFolder(const std::filesystem::path& folder)
        : testsupport::ScopedEnvironment("TMPDIR", folder.string())
    {
    }
};
