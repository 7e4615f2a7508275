// Printing a prepared text on the path the settings choose: the Bluetooth printer library (also
// whenever ZpusobTisku is 0) once per copy, or the label printer library, where the MZ220 prints
// one label carrying the copies and any other model is refused. A failure is logged and shown
// in a box owned by the given window, and ends the copies.
#pragma once

#include <string>
#include <vector>

class QWidget;

// The caption of the document print's boxes.
inline constexpr const char* kTiskDokladu = "Tisk dokladu.";

class TTiskTextu {
  public:
    TTiskTextu(QWidget* vlastnik, std::vector<std::string> radky, int pocetKopii);

    // Prints the copies under the hour-glass.
    void Vytiskni();

  private:
    void VytiskniBluetooth();
    void VytiskniStitek();
    // One pass of the label path: true when the label was handed to the printer library.
    bool VytiskniPrintCE();

    QWidget* vlastnik_;
    std::vector<std::string> radky_;
    int pocetKopii_;
    std::string chybaStitku_;  // why the label printer library refused the last label
};
