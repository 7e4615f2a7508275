// The command line of the protocol_server executable.
#pragma once

#include <string>
#include <vector>

#include "tools/protocol_server/ServerConfig.h"

namespace protocol_server {

// The usage text printed by --help and after a bad option.
std::string UsageText();

// Fills the configuration from the arguments (without the program name). False with the
// reason in error for an unknown option or a bad value; help is set by --help.
bool ParseOptions(const std::vector<std::string>& args, ServerConfig& config, bool& help,
                  std::string& error);

}  // namespace protocol_server
