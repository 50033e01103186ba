/*
 * Runs a child to its end while draining its output and error pipes together through poll, so that
 * neither pipe fills up and stalls the child. A stream is closed at its end, and the child is
 * reaped last.
 */
#include "process/RunCommand.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace childproc {

RunResult runCommand(const Command& command) {
    Command withoutExtras = command;
    withoutExtras.extraPipes.clear();
    RunResult result;
    ChildProcess child;
    result.started = child.start(withoutExtras, result.startError);
    if (!result.started)
        return result;
    struct Stream {
        int fd;
        std::string* sink;
    } streams[] = {{child.standardOutputFd(), &result.standardOutput},
                   {child.standardErrorFd(), &result.standardError}};
    for (;;) {
        // poll skips negative descriptors, so a closed or unpiped stream keeps its slot with
        // revents 0.
        pollfd fds[2] = {{streams[0].fd, POLLIN, 0}, {streams[1].fd, POLLIN, 0}};
        if (streams[0].fd < 0 && streams[1].fd < 0)
            break;
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[16384];
            ssize_t got = 0;
            while ((got = read(streams[i].fd, buffer, sizeof buffer)) > 0)
                streams[i].sink->append(buffer, size_t(got));
            // 0 is the end of the stream; EAGAIN only means the pipe is empty for now.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                child.closePipe(streams[i].fd);
                streams[i].fd = -1;
            }
        }
    }
    result.waitStatus = child.wait();
    return result;
}

} // namespace childproc
