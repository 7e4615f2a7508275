#include "core/datamodule/DataModule1.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1() = default;
TDataModule1::~TDataModule1() = default;
