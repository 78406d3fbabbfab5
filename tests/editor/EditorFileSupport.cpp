#include "editor/EditorFileSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "frame/UserFolders.h"

namespace fs = std::filesystem;

namespace editortest {

TempHome::TempHome() : m_previousHome(UserFolders::homeFolder()) {
    std::string pattern = (fs::temp_directory_path() / "vantrel-home-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    ::chmod(m_path.c_str(), 0755);
    UserFolders::overrideHome(m_path);
}

TempHome::~TempHome() {
    UserFolders::overrideHome(m_previousHome);
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        if (entry.is_directory(ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string TempHome::presetsRoot() const { return UserFolders::presetsFolder(); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void makeFolder(const std::string& path) { fs::create_directories(path); }

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored))
            files.push_back(fs::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

bool runWithoutWriteAccess(const std::string& folder, const std::function<bool()>& step) {
    ::chmod(folder.c_str(), 0555);
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && step();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Whether thread `tid` of this process sleeps inside an open() system call, as a reader
// waiting for a FIFO's writer does (opening a regular file never sleeps interruptibly).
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
    return !waited;
}

CommaLocale::CommaLocale() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-locale-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    m_folder = pattern;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + m_folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return;
    ::setenv("LOCPATH", m_folder.c_str(), 1);
    m_available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    std::error_code ignored;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ignored);
}

bool inCI() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace editortest
