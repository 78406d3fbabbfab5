#pragma once
// Counting the process's open file descriptors, for tests that check a step gives back every
// descriptor it opened (a file, an X connection).

namespace vantrel_test {

// The entries of /proc/self/fd; compare two counts, taken the same way, before and after.
int openDescriptors();

}  // namespace vantrel_test
