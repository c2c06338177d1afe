#pragma once

#include <csignal>

#include <sys/resource.h>

// While it lives, a file may grow to `bytes` only: a write past that fails, as on a disk
// that fills up, rather than ending the program.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : previousSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        set = getrlimit(RLIMIT_FSIZE, &old) == 0;
        rlimit small = old;
        small.rlim_cur = bytes;
        set = set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (set)
            setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return set; }

private:
    rlimit old{};
    void (*previousSignal)(int);
    bool set = false;
};
