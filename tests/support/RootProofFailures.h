#pragma once

// File failures that the super-user meets too. Permissions do not stop root
// (CI runs as root), so a test that makes a file unreadable or a folder
// read-only tests nothing there. These limits of the test process hold for
// every user: each lasts for the object's life and is lifted when it goes.
// Check results after the object is gone: while it lives, gtest's own
// output to a log file could fail as well.

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tiravel::test {

// No file can be opened, as when the process has used up its descriptors:
// the descriptor limit (RLIMIT_NOFILE) is lowered to the descriptors already
// open, so the next open() fails with EMFILE.
class NoFileCanBeOpened {
public:
    NoFileCanBeOpened()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC); // open() takes the lowest free one
        if (lowestFree >= 0)
            ::close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree < 0 ? 0 : lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFileCanBeOpened() { setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFileCanBeOpened(const NoFileCanBeOpened&) = delete;
    NoFileCanBeOpened& operator=(const NoFileCanBeOpened&) = delete;

private:
    rlimit saved_ {};
};

// No byte can be written to a file, as on a full disk: the file size limit
// (RLIMIT_FSIZE) is zero, so files can still be created but every write to
// them fails with EFBIG; the SIGXFSZ signal that comes with it is ignored
// meanwhile.
class NoByteCanBeWritten {
public:
    NoByteCanBeWritten()
        : previousHandler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit zero = saved_;
        zero.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &zero);
    }
    ~NoByteCanBeWritten()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    NoByteCanBeWritten(const NoByteCanBeWritten&) = delete;
    NoByteCanBeWritten& operator=(const NoByteCanBeWritten&) = delete;

private:
    void (*previousHandler_)(int);
    rlimit saved_ {};
};

} // namespace tiravel::test
