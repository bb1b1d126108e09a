// A process without fonts: points fontconfig at an empty configuration, so
// that nothing it is asked for is found. Must run before anything in the
// process starts fontconfig (every TEST runs in its own process).
#pragma once

namespace qvtest {

// False when the configuration file could not be written.
bool HideAllFonts();

} // namespace qvtest
