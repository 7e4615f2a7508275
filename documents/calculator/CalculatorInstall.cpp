/*
 * Gives the data module a factory that makes the calculator dialog with new, and a deleter that
 * frees it with delete.
 */
#include "documents/calculator/CalculatorInstall.h"

#include "core/datamodule/DataModule1.h"
#include "documents/calculator/VROCalcDialog.h"

void InstallCalculatorDialog() {
    TDataModule1::VytvorKalkulacku = [] { return new TVROCalculatorDialog(); };
    TDataModule1::UvolniKalkulacku = [](TVROCalculatorDialog* dialog) { delete dialog; };
}
