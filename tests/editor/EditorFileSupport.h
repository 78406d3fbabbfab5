#pragma once
// Test support for the editor's files: a temporary home folder that the user folders point
// at, file helpers, and running a step as an unprivileged user (so that a folder without
// write permission refuses writes even when the tests run as root).

#include <functional>
#include <string>
#include <vector>

namespace editortest {

// A fresh folder under the system's temporary folder, used as the user's home while the
// object lives; removed with its content afterwards, when the home in use before comes back.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_path; }
    std::string presetsRoot() const;  // ends with '/'

private:
    std::string m_previousHome;
    std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
void makeFolder(const std::string& path);
// Every regular file under `folder`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& folder);

// Runs `step` in a child process as the user "nobody" when the tests run as root (plain
// otherwise) and answers its result. `folder` is made readable but not writable for that
// user first; its parents must be open for traversal (a TempHome's folders are).
bool runWithoutWriteAccess(const std::string& folder, const std::function<bool()>& step);

// Runs `step` on this thread while a watchdog looks for the thread waiting inside open()
// (a FIFO opened for reading waits for a writer, forever when none comes). When it sees
// that, it opens `fifo` for writing so that the step returns, and the answer is false: a
// test fails instead of hanging. A step that never waits in open() answers true.
bool runsWithoutWaitingOnFifo(const std::string& fifo, const std::function<void()>& step);

// Makes a comma-decimal locale the process's C locale while it lives, generated into a
// temporary folder; `available()` is false when no such locale could be made.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    bool available() const { return m_available; }

private:
    std::string m_folder;
    bool m_available = false;
};

// True when tools must be present (CI); a missing tool then fails instead of skipping.
bool inCI();

}  // namespace editortest
