#include "core/datamodule/DataModule1.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1() = default;
// The shut-down frees the calculator; a data module that never shut down frees it here.
TDataModule1::~TDataModule1() {
    if (Kalkulacka != nullptr && UvolniKalkulacku) UvolniKalkulacku(Kalkulacka);
}
