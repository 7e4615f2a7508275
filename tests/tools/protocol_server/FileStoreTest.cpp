/*
 * Checks the file helpers of the protocol server. It covers which names count as plain, how a
 * requested name is found in the files directory, and that uploads are stored byte for byte and
 * never outside their directory. It also checks how the byte sum is counted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tools/protocol_server/FileStore.h"

namespace {

namespace fs = std::filesystem;
using namespace protocol_server;

TEST(FileStoreTest, OnlyPlainNames) {
    // "..x" only starts with dots and names no parent, so it passes.
    for (const char* name : {"Veskodka1", "PDA.XML", "Vesk 1.XPR", "..x"}) {
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    }
    for (std::string name : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"}) {
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    }
    // An embedded NUL is refused, though the rest of the name is plain.
    EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
}

TEST(FileStoreTest, FindsExactThenAnyCaseThenXml) {
    fs::path dir = fs::temp_directory_path() / "protocol-server-files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "PDA.XML") << "a";
    std::ofstream(dir / "Veskodka5.xml") << "b";
    std::ofstream(dir / "Veskodka6") << "c";
    std::ofstream(dir / "veskodka6.xml") << "d";

    EXPECT_EQ(FindServedFile(dir, "PDA.XML"), dir / "PDA.XML");
    EXPECT_EQ(FindServedFile(dir, "pda.xml"), dir / "PDA.XML");
    EXPECT_EQ(FindServedFile(dir, "Veskodka5"), dir / "Veskodka5.xml");
    // The lookup tries the exact name, then any case, then the name with .xml added. Veskodka6
    // exists as it is, so veskodka6.xml is not taken.
    EXPECT_EQ(FindServedFile(dir, "Veskodka6"), dir / "Veskodka6");
    EXPECT_FALSE(FindServedFile(dir, "Veskodka7").has_value());
    EXPECT_FALSE(FindServedFile(dir, "../protocol-server-files/PDA.XML").has_value());
    fs::remove_all(dir);
}

TEST(FileStoreTest, StoredUploadReadsBack) {
    fs::path dir = fs::temp_directory_path() / "protocol-server-uploads";
    fs::remove_all(dir);
    std::string bytes("abc\0\xff\r\n", 7);
    // dir was removed just before, so a successful store also leaves the directory in place.
    ASSERT_TRUE(StoreUpload(dir, "Vesk1.XPR", bytes));
    EXPECT_EQ(ReadWholeFile(dir / "Vesk1.XPR"), bytes);
    // A name with a directory part is refused, and nothing is written beside the directory.
    EXPECT_FALSE(StoreUpload(dir, "../escape", bytes));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
    fs::remove_all(dir);
}

TEST(FileStoreTest, ByteSumOfUnsignedBytes) {
    // Bytes are added as unsigned values: 97+98+99 = 294. \xff counts as 255, so 255+0+1 = 256.
    EXPECT_EQ(ByteSum("abc"), 294u);
    EXPECT_EQ(ByteSum(std::string("\xff\0\x01", 3)), 256u);
}

}  // namespace
