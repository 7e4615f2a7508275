/*
 * Upper-cases the port name, looks it up in the PrintCE port table and returns its number, or the
 * default port when nothing matches.
 */
#include "core/datamodule/DataModule1.h"
#include "platform/printers/PrintCEPorts.h"
#include "platform/sysutils/SysUtils.h"

int32_t TDataModule1::PortTiskarny(const std::string& jmenoPortu) const {
    const std::string jmeno = sysutils::UpperCase(jmenoPortu);
    for (const auto& port : kPrintCEPorts) {
        if (port.name == jmeno) return port.number;
    }
    return kPrintCEDefaultPort;
}
