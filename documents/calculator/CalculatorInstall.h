// Lets the data module make and free the calculator dialog: sets TDataModule1's
// VytvorKalkulacku and UvolniKalkulacku. The program entry and test fixtures call it before the
// data module is created.
#pragma once

void InstallCalculatorDialog();
