#include "host/desktop/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "host/desktop/WriteAll.h"

extern char** environ;

namespace host {
#ifndef __EMSCRIPTEN__
namespace {

void feedInput(int fd, const std::string& input) {
    // A program that exits without reading must not kill us with SIGPIPE:
    // the signal of a failed write goes to the writing thread, which blocks it.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    writeAll(fd, input);  // a program that stops reading early is its own affair
}

}  // namespace
#endif

bool launchProgram(const std::vector<std::string>& argv, const std::string& input) {
#ifdef __EMSCRIPTEN__
    // A web page starts no programs; the browser host opens pages and copies text itself.
    (void)argv;
    (void)input;
    return false;
#else
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    pid_t child = 0;
    const int started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (started != 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    std::thread([child, writeEnd = pipeEnds[1], input] {
        feedInput(writeEnd, input);
        ::close(writeEnd);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

bool isProgramOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string directories = path;
    std::size_t start = 0;
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        const std::string directory = directories.substr(start, end - start);
        if (!directory.empty() && ::access((directory + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace host
