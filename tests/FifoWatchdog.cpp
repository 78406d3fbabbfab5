#include "FifoWatchdog.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace vantrel_test {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether thread `tid` of this process sleeps inside an open() system call, as a reader
// waiting for a FIFO's writer, or a writer waiting for its reader, does (opening a regular
// file never sleeps interruptibly).
bool sleepsInOpen(long tid) {
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    const std::string stat = readFile(task + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || stat.compare(name, 3, ") S") != 0)
        return false;
    std::istringstream call(readFile(task + "/syscall"));
    long number = -1;
    call >> number;
#ifdef SYS_open
    if (number == SYS_open)
        return true;
#endif
    return number == SYS_openat;
}

}  // namespace

bool runsWithoutWaitingOnFifo(const std::string& fifo, const std::function<void()>& step) {
    const long stepThread = ::syscall(SYS_gettid);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool waited = false;
    int reader = -1;
    std::thread watchdog([&] {
        using namespace std::chrono;
        // Polling only finds the fault; a step that works never waits on this clock. The cap
        // frees a step that waits where /proc cannot show it.
        const auto cap = steady_clock::now() + seconds(60);
        int seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            finished.wait_for(lock, milliseconds(2));
            if (done)
                break;
            seen = sleepsInOpen(stepThread) ? seen + 1 : 0;
            if (seen < 3 && steady_clock::now() < cap)
                continue;
            waited = true;
            // A reader frees a step that waits as a writer, and stays open until the step is
            // over so that its writes meet no broken pipe; a writer frees a waiting reader.
            if (reader < 0)
                reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    });
    step();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    if (reader >= 0)
        ::close(reader);
    return !waited;
}

}  // namespace vantrel_test
