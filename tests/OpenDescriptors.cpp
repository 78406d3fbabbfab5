/*
 * Counts the entries readdir yields in /proc/self/fd, dot entries included; answers 0 when the
 * directory cannot be opened.
 */
#include "OpenDescriptors.h"

#include <dirent.h>

namespace vantrel_test {

int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

}  // namespace vantrel_test
