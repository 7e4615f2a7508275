// The data module's preset lookup (kept apart from the readers, which need the log).
#include "core/datamodule/DataModule1.h"
#include "core/settings/Pripojeni.h"

int TDataModule1::NajdiFirmu(const std::string& firma) const {
    return ::NajdiFirmu(Prednastaveni, firma);
}
