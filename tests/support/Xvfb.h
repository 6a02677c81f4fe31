// A virtual X server of the test's own. Xvfb picks a free display itself (-displayfd) and says
// which once it is ready, so tests that run at the same time never race for one (xvfb-run -a
// looks for a free number, then starts the server: two starting together can pick the same).
#pragma once

#include "support/WaitUntil.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class CXvfb {
public:
    // Starts Xvfb with the extra arguments (a screen, a frame-buffer folder); Display() tells
    // whether it came up.
    explicit CXvfb(const std::vector<std::string>& args = {})
    {
        int ready[2];
        if (system("command -v Xvfb >/dev/null 2>&1") != 0 || pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp"};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            // The server's own messages (fonts, extensions) are no test's business.
            dup2(open("/dev/null", O_WRONLY), 2);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(ready[1]);
        // The display number and a line end, written once the server accepts clients; nothing
        // (the end of the pipe) when it could not start.
        std::string number;
        char c = 0;
        pollfd p = {ready[0], POLLIN, 0};
        while (m_pid > 0 && poll(&p, 1, kWaitBoundMs) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty() && c == '\n')
            m_display = ":" + number;
    }
    ~CXvfb()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    CXvfb(const CXvfb&) = delete;
    CXvfb& operator=(const CXvfb&) = delete;

    // The display (":N"); empty when Xvfb is not installed or did not start.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
