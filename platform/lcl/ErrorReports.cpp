#include "platform/lcl/ErrorReports.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/dbf/FileChanges.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"

namespace lcl {
namespace {

// Texts reported for later whose box has not been shown yet, and texts whose box is up now.
std::set<std::string>& Waiting() {
    static std::set<std::string> texts;
    return texts;
}
std::set<std::string>& Shown() {
    static std::set<std::string> texts;
    return texts;
}

// Texts of the boxes shown while a table's file change waits to be served.
std::vector<std::string>& ShownWhileChanged() {
    static std::vector<std::string> texts;
    return texts;
}

// The tables take what their files hold, and tell their controls; then the driver learns of
// each change, unless a box has told of it already or is about to.
void ServeFileChanges() {
    const std::vector<std::string> messages = dbf::TakeFileChanges();
    std::vector<std::string> shown;
    shown.swap(ShownWhileChanged());
    for (const std::string& message : messages) {
        const bool told = std::any_of(shown.begin(), shown.end(), [&](const std::string& text) {
            return text.find(message) != std::string::npos;
        });
        if (!told && Waiting().count(message) == 0) Application.ShowException(message);
    }
}

// A table found its file changed in the middle of one of its operations: the change is served
// once the current event is over, where no table operation is under way.
const bool kFileChangesServed = [] {
    dbf::SetFileChangeScheduler([] {
        if (QCoreApplication::instance() == nullptr) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), ServeFileChanges,
                                  Qt::QueuedConnection);
    });
    return true;
}();

}  // namespace

void ShowExceptionLater(const std::string& message) {
    if (Shown().count(message) != 0 || !Waiting().insert(message).second) return;
    if (QCoreApplication::instance() == nullptr) {
        Waiting().erase(message);
        Application.ShowException(message);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message] {
            // Gone when a box with this text was shown meanwhile.
            if (Waiting().erase(message) != 0) Application.ShowException(message);
        },
        Qt::QueuedConnection);
}

void NoteShownBox(const std::string& text) {
    (void)kFileChangesServed;
    if (dbf::FileChangesPending()) ShownWhileChanged().push_back(text);
}

void ShowExceptionBox(const std::string& message, const std::string& caption) {
    // The box is up: a report from its own message loop.
    if (!Shown().insert(message).second) return;
    Waiting().erase(message);  // this box is the one a report for later would show
    struct Closed {
        const std::string& text;
        ~Closed() { Shown().erase(text); }
    } closed{message};
    MessageBox(nullptr, message, caption, MB_OK | MB_ICONSTOP);
}

}  // namespace lcl
