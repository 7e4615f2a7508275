// The record of the companies acknowledged for a note, as a later run reads it back.
#include <gtest/gtest.h>

#include "core/app/OdeslaneFirmy.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a company from the two fields that the record matches on.
TAdrInfo Firma(int id, const std::string& pripona) {
    TAdrInfo firma;
    firma.ID = id;
    firma.PriponaOdeslaneVeskodky = pripona;
    return firma;
}

class OdeslaneFirmyTest : public ::testing::Test {
  protected:
    // Each test gets its own temporary program directory, removed afterwards.
    void SetUp() override { dir_ = test_support::MakeTempDir("odeslane").string() + "/"; }
    void TearDown() override { test_support::RemoveTempDir(dir_); }
    std::string dir_;
};

TEST_F(OdeslaneFirmyTest, EachAcknowledgedCompanyIsReadBackForItsNoteOnly) {
    // An unrelated setting is written so the final check can show that forgetting the record
    // leaves it alone.
    TIniFile(dir_ + "Veskodky.ini").WriteString("Connect", "Firma", "F");
    // The cases cover an empty extension, a negative ID, an extension with spaces, and a repeated
    // ID with another extension.
    const std::vector<TAdrInfo> odeslane = {Firma(1, "XPR"), Firma(2, ""), Firma(-3, "A B "),
                                            Firma(1, "B2")};
    TOdeslaneFirmy zaznam(dir_, "12");
    EXPECT_TRUE(zaznam.JePrazdny());
    for (const TAdrInfo& firma : odeslane) zaznam.Pridej(firma);
    zaznam.Pridej(odeslane[0]);  // a second time changes nothing

    // A new object for the same note reads back what the first one stored in the directory.
    const TOdeslaneFirmy znovu(dir_, "12");
    for (const TAdrInfo& firma : odeslane) {
        EXPECT_TRUE(znovu.Obsahuje(firma)) << firma.ID << " " << firma.PriponaOdeslaneVeskodky;
    }
    // Matching is exact on both fields: letter case, trailing spaces and the ID all count.
    for (const TAdrInfo& firma : {Firma(1, "xpr"), Firma(2, "B2"), Firma(3, "A B "),
                                  Firma(-3, "A B"), Firma(4, "XPR")}) {
        EXPECT_FALSE(znovu.Obsahuje(firma)) << firma.ID << " " << firma.PriponaOdeslaneVeskodky;
    }
    // Entries for note 12 do not appear under another note or under an empty one.
    EXPECT_TRUE(TOdeslaneFirmy(dir_, "1").JePrazdny());
    EXPECT_TRUE(TOdeslaneFirmy(dir_, "").JePrazdny());

    ZapomenOdeslaneFirmy(dir_);
    EXPECT_TRUE(TOdeslaneFirmy(dir_, "12").JePrazdny());
    EXPECT_EQ(TIniFile(dir_ + "Veskodky.ini").ReadString("Connect", "Firma"), "F");
}

}  // namespace
