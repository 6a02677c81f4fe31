// Runs a piece of code in a child process and collects its exit code, standard output and
// standard error: for code that ends the program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    int exitCode = -1; // -1 when the child did not exit normally
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs body in a child; a body that returns exits with code 0.
inline ChildResult RunInChild(const std::function<void()>& body)
{
    char outPath[] = "/tmp/child-out-XXXXXX";
    char errPath[] = "/tmp/child-err-XXXXXX";
    int outFd = mkstemp(outPath);
    int errFd = mkstemp(errPath);
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        body();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    ChildResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    close(outFd);
    close(errFd);
    r.out = ReadWholeFile(outPath);
    r.err = ReadWholeFile(errPath);
    unlink(outPath);
    unlink(errPath);
    return r;
}
