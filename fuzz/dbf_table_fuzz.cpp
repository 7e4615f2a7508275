// Table-file reader on arbitrary bytes: the file opens and every record and field can be read,
// edited and packed, or opening reports an error; nothing crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/ScratchDir.h"
#include "platform/dbf/Dbf.h"

namespace {

// The path is static, so one scratch directory is made per process and removed at exit.
const std::string& FuzzFile() {
    static const std::string path = fuzz_support::ScratchDir("dbf_table_fuzz") + "/Fuzz.dbf";
    return path;
}

void ReadEverything(dbf::TDbf& t) {
    for (t.First(); !t.Eof(); t.Next()) {
        for (int i = 0; i < t.FieldCount(); ++i) {
            dbf::TField& f = t.Fields(i);
            (void)f.IsNull();
            (void)f.AsString();
            // A single try covers all four conversions, so after the first one that throws, the
            // later ones are skipped for that field. IsNull and AsString are expected not to
            // throw.
            try {
                (void)f.AsFloat();
                (void)f.AsLargeInt();
                (void)f.AsBoolean();
                (void)f.AsDateTime();
            } catch (const sysutils::Exception&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sysutils::InitFormatSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The stream is scoped so that it is closed and its bytes written before the table opens
        // the file.
        std::ofstream out(FuzzFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        dbf::TDbf t;
        t.SetTableName(FuzzFile());
        t.SetExclusive(true);
        t.SetSyncOnPost(false);
        t.Open();
        ReadEverything(t);
        t.SetIndexName("");
        // Editing the last record, deleting the first, packing and reading again exercise writing
        // and the rewritten file on the same input.
        if (!t.IsEmpty()) {
            t.Last();
            t.Edit();
            t.Fields(0).Clear();
            t.Post();
            t.First();
            t.Delete();
        }
        t.PackTable();
        ReadEverything(t);
        t.Close();
    } catch (const sysutils::Exception&) {
    }
    // Removing the file after each input gives the next one a fresh file.
    unlink(FuzzFile().c_str());
    return 0;
}
