// The screen: the program-wide cursor (hour-glass while work runs), the screen size and the
// area that windows may take.
#pragma once

#include <QRect>

namespace lcl {

enum TCursor : int { crDefault = 0, crHourGlass = -11 };

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // Size of the primary screen in pixels, unless a test set one.
    int Width() const;
    int Height() const;
    void SetSizeForTests(int width, int height);
    void ResetSize();

    // The primary screen's area left to windows (without panels and bars), frames included.
    QRect WorkAreaRect() const;

private:
    TCursor cursor_ = crDefault;
    int testWidth_ = 0;
    int testHeight_ = 0;
};

extern TScreen Screen;

// The hour-glass for the life of the object; the normal cursor again however the work ends.
class THourGlass {
public:
    THourGlass() { Screen.SetCursor(crHourGlass); }
    ~THourGlass() { Screen.SetCursor(crDefault); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

}  // namespace lcl
