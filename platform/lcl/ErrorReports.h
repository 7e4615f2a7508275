// Reports of errors where no box may be shown at once: code that Qt calls while it draws a
// cell, while a model answers its view, or while a table tells its controls of a change. The
// report waits until the current event is over, and a text reported again before its box has
// closed is shown once. The tables' file changes (platform/dbf/FileChanges.h) are served on the
// event loop from here too, each told in a box unless one has told of it already.
#pragma once

#include <exception>
#include <string>

namespace lcl {

// The application's default report of the error (Application.ShowException), once the current
// event is over; nothing when a box with this text is waiting or shown.
void ShowExceptionLater(const std::string& message);

// Runs the action; an error escaping it is reported by ShowExceptionLater and false comes back.
template <typename F>
bool GuardedLater(F&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        ShowExceptionLater(error.what());
        return false;
    }
}

// Engine of the default report: shows the box, unless one with this text is already shown.
void ShowExceptionBox(const std::string& message, const std::string& caption);
// Every box's text, from MessageBox: a file change that a box has told of is not told again.
void NoteShownBox(const std::string& text);

}  // namespace lcl
