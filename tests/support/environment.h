// Setting an environment variable for this process and the processes it
// starts (death tests re-run the test binary), in the C runtime's own way
// on each platform: tests may differ by platform, the framework may not.
#pragma once

#include <cstdlib>

namespace qvtest {

inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

} // namespace qvtest
