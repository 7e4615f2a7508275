// Special folders of the shell.
#pragma once

#include <string>

namespace winapi {

// The user's desktop directory (XDG_DESKTOP_DIR, else ~/Desktop), without a trailing '/';
// empty when it cannot be determined. The directory need not exist.
std::string DesktopDirectory();

}  // namespace winapi
