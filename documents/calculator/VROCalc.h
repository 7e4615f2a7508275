// The calculator unit: the dialog that screens open beside an amount, its window, the keypad
// panel with the engine, and the keypad button.
#pragma once

#include "documents/calculator/VROCalcButton.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/calculator/VROCalcEngine.h"
#include "documents/calculator/VROCalcForm.h"
#include "documents/calculator/VROCalcPanel.h"
