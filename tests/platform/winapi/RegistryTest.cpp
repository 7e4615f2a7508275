/*
 * Tests TRegistry, which keeps keys in a text file. Each key is a section named after the root key
 * and the path, holding name=value lines. Reading a missing file finds no keys and creates
 * nothing. Names are matched without regard to case, and each root key keeps its own values.
 * Deleting a missing value leaves the file byte for byte as it was. A key exists if it or any
 * subkey has a section, and writes reach the file at once. Failures raise sysutils::Exception.
 */
#include "platform/winapi/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/sysutils/SysUtils.h"
#include "tests/platform/winapi/TempRuntime.h"

namespace {

using winapi::TRegistry;

// Each test gets its own temporary directory and a store file inside it.
class RegistryTest : public ::testing::Test {
protected:
    std::string Store() const { return dir_.path().toStdString() + "/Registry.ini"; }
    std::string ReadStore() const {
        // Binary mode, so the text is compared byte for byte as written.
        std::ifstream file(Store(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteStore(const std::string& text) const {
        std::ofstream(Store(), std::ios::binary) << text;
    }
    QTemporaryDir dir_;
};

TEST_F(RegistryTest, MissingStoreHasNoKeysAndOpeningCreatesNothing) {
    TRegistry registry(Store());
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.KeyExists("Software\\Microsoft\\Today"));
    EXPECT_FALSE(registry.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_FALSE(registry.HasOpenKey());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Store())));
}

TEST_F(RegistryTest, ValuesAreFoundWithoutRegardToCaseAndDeletedAlone) {
    WriteStore(
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n"
        "TD=1\n"
        "Other=keep\n"
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Today]\n"
        "TD=user\n");
    TRegistry registry(Store());
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey("software\\MICROSOFT\\today", false));
    EXPECT_TRUE(registry.ValueExists("td"));
    EXPECT_EQ(registry.ReadString("TD"), "1");
    EXPECT_TRUE(registry.DeleteValue("TD"));
    EXPECT_FALSE(registry.ValueExists("TD"));
    EXPECT_EQ(registry.ReadString("Other"), "keep");

    // This object's RootKey is left at its default. The test expects it to read the
    // HKEY_CURRENT_USER value.
    TRegistry user(Store());  // another root key keeps its own value
    ASSERT_TRUE(user.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_EQ(user.ReadString("TD"), "user");
}

TEST_F(RegistryTest, DeletingAMissingValueChangesNothing) {
    const std::string text =
        "; kept as written\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\nOther=1\n";
    WriteStore(text);
    TRegistry registry(Store());
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_FALSE(registry.ValueExists("TD"));
    EXPECT_FALSE(registry.DeleteValue("TD"));
    EXPECT_EQ(ReadStore(), text);
}

TEST_F(RegistryTest, AKeyExistsWhenItOrOneOfItsSubkeysHasASection) {
    WriteStore("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items]\nA=1\n");
    TRegistry registry(Store());
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    EXPECT_TRUE(registry.KeyExists("Software\\Microsoft\\Today"));
    // A leading backslash names the same path. "Tod" does not match, because whole path parts are
    // compared.
    EXPECT_TRUE(registry.KeyExists("\\Software\\Microsoft"));
    EXPECT_FALSE(registry.KeyExists("Software\\Microsoft\\Tod"));
    ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Today", false));
    // The key exists only through its subkey, so the subkey's value A is not visible from it.
    EXPECT_FALSE(registry.ValueExists("A"));
}

TEST_F(RegistryTest, WrittenValuesReachTheFileAtOnce) {
    TRegistry registry(Store());
    registry.RootKey = winapi::HKEY_LOCAL_MACHINE;
    // The second argument true lets OpenKey create the key.
    ASSERT_TRUE(registry.OpenKey("Software\\Microsoft\\Today", true));
    registry.WriteString("TD", "Veskodky");
    // The section header is in the file before the registry object is destroyed.
    EXPECT_NE(ReadStore().find("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]"),
              std::string::npos);
    TRegistry reader(Store());
    reader.RootKey = winapi::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reader.OpenKey("Software\\Microsoft\\Today", false));
    EXPECT_EQ(reader.ReadString("TD"), "Veskodky");
}

TEST_F(RegistryTest, UnreadableStoreAndMissingKeyRaiseErrors) {
    // A directory sits where the store file should be, so reading it throws. ValueExists on a
    // registry with no open key also throws.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Store())));  // a directory in its place
    TRegistry registry(Store());
    EXPECT_THROW(registry.KeyExists("Software"), sysutils::Exception);
    TRegistry closed(dir_.path().toStdString() + "/other.ini");
    EXPECT_THROW(closed.ValueExists("TD"), sysutils::Exception);
}

TEST(RegistryRoots, NamesOfTheRootKeys) {
    EXPECT_EQ(winapi::RootKeyName(winapi::HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(winapi::RootKeyName(winapi::HKEY_CURRENT_USER), "HKEY_CURRENT_USER");
    EXPECT_EQ(winapi::RootKeyName(winapi::HKEY_DYN_DATA), "HKEY_DYN_DATA");
    // A number that is not a known root key gives an empty name.
    EXPECT_EQ(winapi::RootKeyName(0x1234), "");
}

}  // namespace
