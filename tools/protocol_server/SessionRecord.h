// What the server saw of one client connection, for tests to check.
#pragma once

#include <string>

namespace protocol_server {

struct SessionRecord {
    bool digest = false;    // the client asked for the digest login
    std::string user;       // plain login: the user-name bytes received
    std::string password;   // plain login: the password bytes received (kept in memory only)
    std::string challenge;  // digest login: the challenge sent, its NUL included
    std::string answer;     // digest login: the answer bytes received
    bool loggedIn = false;  // the server accepted the login
    std::string request;    // the request bytes received after the login
    std::string outcome;    // what the server did with the request
};

}  // namespace protocol_server
