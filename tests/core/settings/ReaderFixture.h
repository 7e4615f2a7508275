// A settings reader bound to its own record, line width and unit list, starting from the
// values that hold before any file is read.
#pragma once

#include "SettingsFixture.h"
#include "core/settings/CteckaKonfigurace.h"

class ReaderFixture : public SettingsFixture {
  protected:
    // Writes Veskodky.cfg and reads it.
    void Read(const std::string& xml) {
        WriteFile(SouborKonfigurace, xml);
        reader_.NactiKonfiguraci(PathOf(SouborKonfigurace));
    }
    // A settings file whose root holds body.
    void ReadRoot(const std::string& body) {
        Read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nastaveni>\n" + body +
             "\n</Nastaveni>\n");
    }

    TKonfigurace k_ = VychoziKonfigurace();
    int delkaRadku_ = 28;
    TNameValueList jednotky_;
    int registryCleanUps_ = 0;
    TCteckaKonfigurace reader_{k_, delkaRadku_, jednotky_, [this] { ++registryCleanUps_; }};
};
