// Czech texts of the system's error numbers (errno), for the messages the program shows and logs.
#pragma once

#include <string>

namespace sysutils {

// The program's own text for the errors its file, socket and device calls meet; for any other
// number the C library's Czech message catalogue, when the device has the locale cs_CZ.UTF-8,
// the catalogue knows the number and LANGUAGE asks for no other language; otherwise
// "Systémová chyba č. " + the number.
std::string SysErrorMessage(int code);

// The same with the catalogue of the named locale; an unknown locale leaves the own texts and
// the number.
std::string SysErrorMessage(int code, const char* catalogueLocale);

}  // namespace sysutils
