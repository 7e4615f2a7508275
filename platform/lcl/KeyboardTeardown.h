// Qt tears the on-screen keyboard's window down only inside the application object's destructor,
// after it has dropped its table of mouse cursors; a window that still holds a cursor of its own
// (the keyboard's does once it was tapped) then gives it back by making a new default cursor, and
// Qt aborts. The guard, made right after the application object, gives every window's cursor back
// while the application is still whole.
#pragma once

namespace lcl {

class KeyboardTeardownGuard {
  public:
    KeyboardTeardownGuard() = default;
    ~KeyboardTeardownGuard();
    KeyboardTeardownGuard(const KeyboardTeardownGuard&) = delete;
    KeyboardTeardownGuard& operator=(const KeyboardTeardownGuard&) = delete;
};

}  // namespace lcl
