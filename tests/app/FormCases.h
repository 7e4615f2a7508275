// Every form of the program as a driver brings it up, for the tests of how the forms lie on the
// handheld screens, and the checks of what a shown form puts on the screen: the forms that fill
// the client area cover the screen's available area, the others keep their designed size inside
// it, and every control a driver works with is seen whole, neither cut, squeezed nor covered.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/LocalServer.h"
#include "tests/app/ProgramForms.h"

class QWidget;
namespace lcl {
class TForm;
}

namespace app_test {

// The program's forms with the protocol server beside them, the application set up for the
// on-screen keyboard as the program entry sets it up.
class ScreenForms : public ProgramForms {
  public:
    ScreenForms();
    LocalServer& Server() { return server_; }

  protected:
    LocalServer server_{Home()};
};

// What a driver types into on a form.
enum class Typing { None, Fields, GridCells };

struct FormCase {
    const char* name = "";
    // Brings the form up as a driver gets to it and returns it.
    std::function<lcl::TForm*(ScreenForms&)> open{};
    std::optional<QSize> designSize{};  // unset: the form fills the client area
    Typing typing = Typing::None;
    // On a large screen the form takes the program's default form size in place of its own.
    bool defaultSizeOnALargeScreen = true;
};

inline void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<FormCase>& AllForms();
// The form case of this name; throws when there is none.
const FormCase& Form(const std::string& name);
// The forms a driver types into.
std::vector<FormCase> TypingForms();

// The area a window may take on the screen of this run.
QRect WorkArea();

// Where the window lies on the screen with the frame a window manager put round it.
QRect OuterOnScreen(const QWidget& window);

// Where the form lies wrong on the screen, or what it keeps from being seen whole; empty when
// nothing. With a window manager, a form not yet framed by it counts as wrong.
std::string WhatIsWrong(lcl::TForm& form, const FormCase& c);

// What keeps a driver from seeing each control of the form whole, or, with the keyboard up
// there, from reaching it above the keyboard: rows that scroll are scrolled to the control
// first, as a driver would; without the keyboard, rows that scroll though the form could grow
// to show them are wrong too. Empty when nothing.
std::string WhatCannotBeSeen(lcl::TForm& form, const std::optional<QRect>& keyboard);

// Waits, up to a generous limit, until problems() is empty; returns what it says last.
std::string WaitUntilRight(const std::function<std::string()>& problems);

// The name the test cases get.
std::string CaseName(const FormCase& c);

}  // namespace app_test
