/*
 * Finds the desktop directory through Qt's standard paths.
 */
#include "platform/winapi/ShellFolders.h"

#include <QStandardPaths>

namespace winapi {

std::string DesktopDirectory() {
    // Trailing slashes are stripped, but a lone "/" is kept.
    std::string path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace winapi
