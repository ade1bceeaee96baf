#pragma once

// The real game program started from tests as a player starts it, in a home of its own: the home's
// folders and environment, and the program started with its output in a file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

namespace testsupport {

// Makes the folders the game needs in the home before it starts (a private runtime folder, and the
// save folder with the switch that writes every log line at once, so that a test can follow the game
// while it runs) and returns the environment that points the game at the home, with the caller's
// display and sanitizer settings passed on.
inline std::vector<std::string> PrepareGameHome(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    fs::create_directories(root / "data" / "marrowdale");
    std::ofstream(root / "data" / "marrowdale" / "flushnow.txt") << "";
    std::vector<std::string> environment = {"HOME=" + root.string(),
                                            "XDG_CONFIG_HOME=" + (root / "config").string(),
                                            "XDG_DATA_HOME=" + (root / "data").string(),
                                            "XDG_CACHE_HOME=" + (root / "cache").string(),
                                            "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                            "SDL_AUDIODRIVER=dummy",
                                            "NO_AT_BRIDGE=1"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

// Starts the program (the first word) with the other words as its arguments and only the environment
// given; its output and errors go to the file. Returns 0 or posix_spawn's error.
inline int SpawnWithOutput(std::vector<std::string> words, std::vector<std::string> environment,
                           const std::string& output, pid_t& pid)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace testsupport
