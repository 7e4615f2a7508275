// Window handle: identifies a form while it exists; 0 is no form.
#pragma once

#include <cstdint>

namespace lcl {

using HWND = std::uintptr_t;

}  // namespace lcl
