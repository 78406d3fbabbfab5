#pragma once
// A FIFO opened for reading waits for a writer, and one opened for writing waits for a
// reader, forever when none comes. Tests that put a FIFO where a file is read or written use
// this watchdog, so that a step that waits fails the test instead of hanging it.

#include <functional>
#include <string>

namespace vantrel_test {

// Runs `step` on this thread while a watchdog looks for the thread waiting inside open().
// When it sees that, it opens `fifo` for reading and for writing so that the step returns,
// and the answer is false. A step that never waits in open() answers true.
bool runsWithoutWaitingOnFifo(const std::string& fifo, const std::function<void()>& step);

}  // namespace vantrel_test
