// The server's side of the two logins. The server keeps its own copy of the digest rule, so
// that it checks the device's answer independently of the device's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/protocol_server/ServerConfig.h"

namespace protocol_server {

// The user whose name and password match exactly, if any.
std::optional<User> CheckPlainLogin(const std::vector<User>& users, const std::string& name,
                                    const std::string& password);

// The 16 raw MD5 bytes the device must answer to the challenge for this user: the password
// inserted before the challenge's last five bytes, then the user name after its first four.
std::string ExpectedDigestAnswer(const std::string& challenge, const User& user);

// The user whose expected answer equals the answer received, if any.
std::optional<User> CheckDigestLogin(const std::vector<User>& users, const std::string& challenge,
                                     const std::string& answer);

// A fresh challenge of 16 hexadecimal digits.
std::string RandomChallenge();

}  // namespace protocol_server
