// An open connection of a stand-in printer library to its printer: a serial device in raw
// mode, a file the bytes are appended to, or a TCP connection. Every wait is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/printers/standin/LinkSettings.h"

namespace printers {

class PrinterLink {
  public:
    PrinterLink() = default;
    ~PrinterLink();
    PrinterLink(const PrinterLink&) = delete;
    PrinterLink& operator=(const PrinterLink&) = delete;

    // Closes any open connection and opens the one described; false with a reason.
    bool Open(const LinkSettings& settings, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Sends every byte or fails (the connection is then closed); false with a reason.
    bool Write(const uint8_t* data, size_t length, std::string& error);
    void Close();

  private:
    bool OpenSerial(const LinkSettings& settings, std::string& error);
    bool OpenFile(const LinkSettings& settings, std::string& error);
    bool OpenTcp(const LinkSettings& settings, std::string& error);
    bool WaitWritable(int timeoutMs);

    int fd_ = -1;
    bool socket_ = false;
    int timeoutMs_ = 10000;
};

}  // namespace printers
