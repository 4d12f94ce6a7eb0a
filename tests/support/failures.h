#pragma once
// What a step raises, and a disk that is full while a test says so.
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>

#include "core/error.h"

namespace quillary::test_support {

// The error a step raises (number 0: none) and its text.
struct Failure {
    int number = 0;
    std::string text;
};
inline Failure FailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const QuillaryError& e) {
        return {e.Number(), e.what()};
    }
    return {};
}
// The error number alone (0: none).
inline int ErrorOf(const std::function<void()>& step) { return FailureOf(step).number; }

// While it lives, no file grows beyond 64 bytes: every write fails as on a full disk
// (EFBIG, which also stops a privileged user).
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = saved_;
        low.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
};

}  // namespace quillary::test_support
