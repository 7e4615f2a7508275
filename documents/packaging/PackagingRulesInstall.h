// Binds the data module's returned-packaging events to its tables: sets
// TDataModule1::PripojUdalostiTabulek, which the start-up runs. The program entry and test
// fixtures call it before the data module is created.
#pragma once

void InstallPackagingRules();
