#include "kvsolve_run.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The csv and text formats end their lines in CR LF themselves.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A standard stream that was closed is held by the null device, opened for
    // reading: no file kvsolve opens can take its place and receive the
    // output, and writing the output fails, which is reported.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
    }
#endif
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return kvsolve::Run(args, std::cout, std::cerr);
    } catch (...) {
        // Run reports everything itself; this is for an allocation of the
        // arguments that failed.
        std::fputs("kvsolve: unexpected error\n", stderr);
        return kvsolve::ExitError;
    }
}
