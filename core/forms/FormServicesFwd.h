// Types the data module's form services name in their declarations.
#pragma once

#include "core/settings/Konfigurace.h"

class QAbstractButton;

namespace lcl {
class TForm;
class TMainMenu;
class TDBGrid;
}  // namespace lcl
