// TPrintCE: the label printing library "PrintCE.dll" loaded at run time, and one print text
// sent through it as one CPCL label.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/printers/PrintCEApi.h"
#include "printing/drivers/SharedLibrary.h"

class TPrintCE {
  public:
    // Loads the library and binds its entry points; a missing or unloadable file, or one
    // lacking an entry point the program calls, leaves the load error and nothing bound.
    explicit TPrintCE(const std::string& cestaKnihovny);
    // Releases the library once when it is loaded.
    virtual ~TPrintCE();
    TPrintCE(const TPrintCE&) = delete;
    TPrintCE& operator=(const TPrintCE&) = delete;

    // The error text (at most 255 bytes), empty when none; a second call returns empty.
    std::string GetError();
    bool Loaded() const { return knihovna_.Loaded(); }

    // Prints the UTF-8 text (lines separated by line breaks) as one label, its letters without
    // diacritics. Does nothing without a library or without a line. A connection the library
    // refuses or a send that fails leaves an error text.
    void PrintLabel(const std::string& text);

    int32_t Copies = 0;  // the label quantity
    int32_t Port = 6;    // the port number for ASCII_Connect (TDataModule1::PortTiskarny)

    // The names looked up, in order.
    static constexpr int kPocetVstupu = 12;
    static const std::array<const char*, kPocetVstupu> kJmenaVstupu;

  private:
    void NastavChybu(const std::string& text);
    // Sends the header, the lines, FORM and PRINT; false when the library reports a failure.
    bool PosliStitek(const std::vector<std::string>& radky);

    std::u16string parametrSpojeni_;  // never set: ASCII_Connect gets a null text
    SharedLibrary knihovna_;
    std::string chyba_;
    ASCII_Init_t init_ = nullptr;
    ASCII_UnInit_t unInit_ = nullptr;
    ASCII_SendString_t sendString_ = nullptr;
    ASCII_SendArray_t sendArray_ = nullptr;
    ASCII_Connect_t connect_ = nullptr;
    ASCII_Disconnect_t disconnect_ = nullptr;
};
