// One client connection: login, one request, its answer.
#pragma once

#include <string>

#include "tools/protocol_server/PeerIo.h"
#include "tools/protocol_server/ServerConfig.h"
#include "tools/protocol_server/SessionRecord.h"

namespace protocol_server {

class ClientSession {
  public:
    ClientSession(const ServerConfig& config, int fd, int stopFd);
    // Serves the connection to its end and closes it.
    SessionRecord Run();

  private:
    bool Login(const std::string& first);
    bool PlainLogin(const std::string& user);
    bool DigestLogin();
    void Serve(const std::string& request);
    void ServeFile(std::string name);
    void TakeUpload(const std::string& request);
    void Reply(const std::optional<std::string>& override, const std::string& own);
    void Log(const std::string& line) const;

    const ServerConfig& config_;
    PeerIo io_;
    SessionRecord record_;
    bool closed_ = false;
};

}  // namespace protocol_server
