// TBTPrinterConnect: one print job on the Bluetooth printer (open and connect, print lists of
// lines, close), which turns the library's result codes into texts and EBTPrinterInvalid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sysutils/SysUtils.h"
#include "printing/drivers/BTPrinterDLL.h"

// A result code of the Bluetooth printer library that counts as an error.
class EBTPrinterInvalid : public sysutils::Exception {
  public:
    using Exception::Exception;
};

class TBTPrinterConnect {
  public:
    // Opens a print job on the program directory's "BTPrinterDLL.dll": initialise, wake up,
    // connect. Never fails outwards: a load failure is kept in DLLError, an error code while
    // opening in ErrorMessage (also logged and shown).
    TBTPrinterConnect();
    // Disconnect step, BTP_Close and the release of the library.
    virtual ~TBTPrinterConnect();
    TBTPrinterConnect(const TBTPrinterConnect&) = delete;
    TBTPrinterConnect& operator=(const TBTPrinterConnect&) = delete;

    const std::string& DLLError() const { return dllError_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

    // Prints the UTF-8 lines in CP852, each with CR LF after a pause of LineDelay ms. True
    // when the last line was answered with 0. Raises EBTPrinterInvalid for an error code
    // (and when the job has no library).
    bool PrinterText(const std::vector<std::string>& radky);
    // Keeps the code in LastError; any code but 0 and 6 raises EBTPrinterInvalid.
    void CheckResult(int32_t kod, const std::string& misto);
    static std::string ErrorText(int32_t kod);

    int32_t LastError = 0;   // the code last passed to CheckResult
    int32_t LineDelay = 50;  // milliseconds before each printed line

  private:
    std::string errorMessage_;
    std::string dllError_;
    std::unique_ptr<TBTPrinterDLL> dll_;
};
