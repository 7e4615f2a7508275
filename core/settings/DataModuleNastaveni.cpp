// The data module's settings methods: thin bindings of the settings readers to its members.
#include "core/datamodule/DataModule1.h"

int TDataModule1::NajdiFirmu(const std::string& firma) const {
    return ::NajdiFirmu(Prednastaveni, firma);
}
