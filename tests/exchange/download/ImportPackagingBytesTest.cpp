// The returned-packaging rows of an import, byte for byte: the table and its index file are the
// same as a plain derivation writes them, field by field through the text, number and integer
// conversions, into a table of the same definition and tags.
#include <filesystem>

#include "core/tables/DefiniceTabulek.h"
#include "tests/exchange/download/ImportFixture.h"

// Named: the helpers stay apart from those of the files compiled with this one.
namespace import_packaging_bytes_test {

using namespace download_test;

// Adds two things to the import fixture: a fixed clock, and a second, independent way to build the
// returned-packaging table. The tests compare its files with the ones the import writes.
class ImportPackagingBytes : public ImportFixture {
  protected:
    ImportPackagingBytes() {
        // Pins the clock, so any value the import or the table code takes from it is the same for
        // the imported table and for the plainly derived one that is compared byte for byte.
        sysutils::SetClock([] { return sysutils::EncodeDate(2026, 3, 15) + 0.5; });
    }

    // The rows derived the plain way from the imported tables into DIR/DBVraceneObaly.dbf:
    // every account line of the document's customer, every packaging type of its code in the
    // types table's order, each code once per document.
    void DerivePlainly(const std::string& dir) {
        // Creates the table from the same structure and gives it the import table's index
        // definitions and active index name. Without these, the .mdx file and the record order
        // could not match.
        TDataModule1& dm = *DataModule1;
        const std::string path = dir + "/DBVraceneObaly.dbf";
        dm.VytvorTabulku(path, StrukturaDBVraceneObaly());
        dbf::TDbf out;
        out.SetTableName(path);
        out.Open();
        out.AddIndexes(dm.DBVraceneObaly.IndexDefs());
        out.SetIndexName(dm.DBVraceneObaly.IndexName());
        out.SetSyncOnPost(false);

        // Converts each value through the target field's type: text through strings, floats
        // through AsFloat, everything else through a 64-bit integer. A blank or odd source value
        // is then normalised the same way the import's conversion would have to normalise it.
        auto copy = [&out](dbf::TDbf& from, const char* name) {
            dbf::TField& to = out.FieldByName(name);
            dbf::TField& src = from.FieldByName(name);
            if (to.DataType() == dbf::TFieldType::ftString)
                to.SetAsString(src.AsString());
            else if (to.DataType() == dbf::TFieldType::ftFloat)
                to.SetAsFloat(src.AsFloat());
            else
                to.SetAsLargeInt(src.AsLargeInt());
        };
        dbf::TDbf& doc = dm.DBDoklad;
        dbf::TDbf& line = dm.DBObalKonto;
        dbf::TDbf& type = dm.DBObaly;
        // Types are walked in physical file order, not index order, so "first matching type" means
        // the first one in the note. The index name is restored afterwards.
        const std::string typeIndex = type.IndexName();
        type.SetIndexName("");
        for (doc.First(); !doc.Eof(); doc.Next()) {
            // A document with no IDAdresy gets no rows. IDAdresy 0 still matches account lines
            // with AdresaID 0, which are lines read before their address's ID.
            if (doc.FieldByName("IDAdresy").IsNull()) continue;
            std::vector<std::string> codes;
            for (line.First(); !line.Eof(); line.Next()) {
                if (line.FieldByName("AdresaID").AsLargeInt() !=
                    doc.FieldByName("IDAdresy").AsLargeInt())
                    continue;
                const std::string code = line.FieldByName("Kod").AsString();
                // For each account line of the customer, scan every type with the same code. The
                // outer line order decides which line's texts a code takes, and the inner type
                // order decides its Poradi.
                for (type.First(); !type.Eof(); type.Next()) {
                    if (type.FieldByName("Kod").AsString() != code) continue;
                    const int64_t company = type.FieldByName("IDFirmy").AsLargeInt();
                    // A type with IDFirmy of 1 or more applies only to documents of that company.
                    // A type with 0 or a negative IDFirmy applies to every document.
                    if (company >= 1 && company != doc.FieldByName("IDFirmy").AsLargeInt())
                        continue;
                    // One row per code per document. With lines B1 "První", B1 "Druhá" and types
                    // B1(5, company 2), B1(1, 0), B1(9, -), document 102 of company 2 gets Poradi
                    // 5 from "První". Document 101 of company 1 skips the first type and gets
                    // Poradi 1.
                    if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
                    out.Append();
                    out.FieldByName("Poradi").SetAsLargeInt(
                        type.FieldByName("Poradi").AsLargeInt());
                    // Vraceno always starts at zero.
                    out.FieldByName("Vraceno").SetAsFloat(0);
                    for (const char* name : {"AdresaID", "Kod", "Nazev", "CenaKAR", "ProcDPH",
                                             "IDDPH", "PopisDPH", "MJ"})
                        copy(line, name);
                    for (const char* name :
                         {"Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu", "IDFirmy"})
                        copy(doc, name);
                    out.Post();
                    codes.push_back(code);
                }
            }
        }
        // Restores the types' index so the data module's table is left as the import left it.
        type.SetIndexName(typeIndex);
        // Closing flushes the table and index files before the test reads their bytes.
        out.Close();
    }
};

// A value of "-" leaves its element out, so the field stays blank. The defaults give a normal VAT
// line in pieces ("ks").
std::string Line(const std::string& code, const std::string& name, const std::string& price,
                 const std::string& vat = "21", const std::string& vatId = "2",
                 const std::string& unit = "ks", const std::string& vatText = "Základní") {
    auto value = [](const char* field, const std::string& text) {
        return text == "-" ? std::string() : V(field, text);
    };
    return "<Radek>" + value("Kod", code) + value("Nazev", name) + value("CenaKAR", price) +
           value("ProcDPH", vat) + value("IDDPH", vatId) + value("PopisDPH", vatText) +
           value("MJ", unit) + "</Radek>";
}

// The ID comes before the account, so these lines carry the address's ID.
std::string Address(const std::string& id, const std::string& lines) {
    return "<Adresa>" + V("ID", id) + "<OBALOVEKONTO>" + lines + "</OBALOVEKONTO></Adresa>";
}

// Company "-" omits IDFirmy entirely, which differs from an explicit 0.
std::string Type(const std::string& code, const std::string& order, const std::string& company) {
    return "<Obal>" + V("Kod", code) + V("Poradi", order) +
           (company == "-" ? std::string() : V("IDFirmy", company)) + "</Obal>";
}

// address "-" leaves IDAdresy out; store "-" leaves Sklad blank.
std::string Document(const std::string& number, const std::string& address,
                     const std::string& company, const std::string& store = "10") {
    // Every document shares one date and type, so the rows differ only by number, store, customer
    // and company.
    return "<Doklad>" + V("DatZadano", "15/03/2026") + V("CisloDokl", number) + V("Prijem", "1") +
           (store == "-" ? std::string() : V("Sklad", store)) + V("TypDokladu", "1") +
           (address == "-" ? std::string() : V("IDAdresy", address)) + V("IDFirmy", company) +
           "</Doklad>";
}

// The records of a table file's bytes, each as its bytes.
std::vector<std::string> Records(const std::string& file) {
    // dBase header: bytes 8–9 give the header length and bytes 10–11 the record length, both
    // little-endian. A file too short for these yields no records.
    if (file.size() < 12) return {};
    auto word = [&file](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(file[at])) |
               static_cast<size_t>(static_cast<unsigned char>(file[at + 1])) << 8;
    };
    const size_t length = word(10);
    std::vector<std::string> records;
    // Stops at the last whole record, so a trailing end-of-file byte is not a record. The
    // zero-length guard keeps the loop from running forever.
    for (size_t at = word(8); length > 0 && at + length <= file.size(); at += length)
        records.push_back(file.substr(at, length));
    return records;
}

// Compares the records first, so a failure shows which rows differ. Then the whole files,
// including header bytes, are compared, and then the index files.
TEST_F(ImportPackagingBytes, RowsAndIndexAreThoseOfThePlainDerivation) {
    const std::string full100(100, 'N');
    const std::string full30(30, 'P');
    // 59 one-byte letters plus two 2-byte letters make 63 bytes, so a 60-byte field cuts through
    // the first "č".
    const std::string cutUtf8 = std::string(59, 'a') + "čč";  // the 60-byte cut splits a letter
    struct Case {
        const char* what;
        std::string addresses, documents, types;
    };
    // Each case stresses one part of the derivation: number conversion of blanks and negatives,
    // text widths, duplicate codes and types, company filtering, missing customers, and customer
    // order.
    const std::vector<Case> cases = {
        {"blank numbers",
         Address("1", Line("B1", "Prázdná", "-", "-", "-") + Line("K2", "Jen cena", "7")),
         Document("101", "1", "1", "-") + Document("102", "1", "1"),
         Type("B1", "1", "0") + Type("K2", "2", "0")},
        {"negative numbers",
         Address("1", Line("B1", "Záporná", "-12.5", "-21", "-3") + Line("K2", "Malá", "-0.004")),
         Document("-7", "1", "1"), Type("B1", "1", "0") + Type("K2", "2", "0")},
        {"texts with blanks and at full width",
         Address("1", Line("B1", "  dvě  mezery  ", "1", "21", "2", " k", "  popis  ") +
                          Line("K2", full100, "2", "21", "2", "kus", full30) +
                          Line("K 3", cutUtf8, "3") + Line("Kod10znaku", "", "4")),
         Document("101", "1", "1"),
         Type("B1", "1", "0") + Type("K2", "2", "0") + Type("K 3", "3", "0") +
             Type("Kod10znaku", "4", "0")},
        {"a code in several types and on several lines",
         Address("1", Line("B1", "První", "30") + Line("B1", "Druhá", "99") +
                          Line("K2", "Sud", "1500") + Line("B1", "Třetí", "5")),
         Document("101", "1", "1") + Document("102", "1", "2") + Document("103", "1", "3"),
         Type("B1", "5", "2") + Type("K2", "2", "1") + Type("B1", "1", "0") + Type("B1", "9", "-") +
             Type("K2", "8", "3")},
        {"a company filter",
         Address("1", Line("B1", "Jen firma 2", "1") + Line("K2", "Všem", "2") +
                          Line("Z9", "Bez typu", "3") + Line("M4", "Záporná firma", "4")),
         Document("101", "1", "1") + Document("102", "1", "2") + Document("103", "1", "0"),
         Type("B1", "1", "2") + Type("K2", "2", "0") + Type("M4", "3", "-1")},
        {"documents without a customer or without an account",
         Address("1", Line("B1", "Jedna", "1")) + Address("2", "") + "<Adresa><OBALOVEKONTO>" +
             Line("B1", "Bez adresy", "2") + "</OBALOVEKONTO>" + V("ID", "3") + "</Adresa>",
         Document("101", "-", "1") + Document("102", "2", "1") + Document("103", "0", "1") +
             Document("104", "1", "1") + Document("105", "9", "1"),
         Type("B1", "1", "0")},
        {"several customers in mixed order",
         Address("2", Line("K2", "Dvojka", "2") + Line("B1", "Dvojka B", "3")) +
             Address("1", Line("B1", "Jednička", "1")) +
             Address("3", Line("X9", "Trojka", "4") + Line("K2", "Trojka K", "5")),
         Document("104", "3", "1") + Document("101", "1", "1") + Document("102", "2", "2") +
             Document("103", "1", "2") + Document("105", "2", "1"),
         Type("K2", "4", "0") + Type("B1", "2", "0") + Type("X9", "3", "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Import(Note("<Adresy>" + c.addresses + "</Adresy>" + Veskodky(c.documents) +
                    "<VratneObaly>" + c.types + "</VratneObaly>"));
        // Guards against a vacuous pass where both derivations write an empty table.
        EXPECT_GT(DataModule1->DBVraceneObaly.RecordCount(), 0);
        const std::string dir = HomeFile("plain");
        std::filesystem::create_directories(dir);
        DerivePlainly(dir);
        const std::string table = core_test::ReadFile(HomeFile("DBVraceneObaly.dbf"));
        const std::string plain = core_test::ReadFile(dir + "/DBVraceneObaly.dbf");
        EXPECT_EQ(Records(table), Records(plain));
        EXPECT_TRUE(table == plain) << "the table files differ";
        EXPECT_TRUE(core_test::ReadFile(HomeFile("DBVraceneObaly.mdx")) ==
                    core_test::ReadFile(dir + "/DBVraceneObaly.mdx"))
            << "the index files differ";
        // Removes the plain copy so the next case creates its table afresh.
        std::filesystem::remove_all(dir);
    }
}

// An error while the rows are made ends the import: the previous note stays as it was, its
// returned-packaging table in its order, and the next import makes the rows as before.
TEST_F(ImportPackagingBytes, AnErrorWhileTheRowsAreMadeLeavesThePreviousNote) {
    // Two documents of one customer with two codes give four rows.
    const std::string note =
        Note("<Adresy>" + Address("1", Line("B1", "Jedna", "1") + Line("K2", "Dva", "2")) +
             "</Adresy>" + Veskodky(Document("101", "1", "1") + Document("102", "1", "1")) +
             "<VratneObaly>" + Type("B1", "1", "0") + Type("K2", "2", "0") + "</VratneObaly>");
    Import(note);
    dbf::TDbf& rows = DataModule1->DBVraceneObaly;
    const std::string index = rows.IndexName();
    ASSERT_FALSE(index.empty());
    // Snapshot of every note file, to prove the failed import leaves them untouched.
    const auto before = NoteFiles();

    int posts = 0;
    // The hook is attached only after the first import, so the count covers the second import
    // alone. The third post, the first row of the second document, throws.
    rows.BeforePost = [&posts](dbf::TDbf&) {
        if (++posts == 3) throw sysutils::Exception("disk full");
    };
    // The exception leaves Import. The fixture's guard still clears VkladaniProgramem.
    EXPECT_THROW(Import(note), std::exception);
    // Cleared before the next import, which must run without failing.
    rows.BeforePost = nullptr;
    EXPECT_EQ(posts, 3);
    // No file differs from the snapshot, so partial rows of the failed import were not kept.
    EXPECT_EQ(ChangedFiles(before), std::vector<std::string>{});
    EXPECT_EQ(rows.IndexName(), index);
    // The table is out of insert mode and has its four earlier rows.
    EXPECT_EQ(rows.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(rows.RecordCount(), 4);

    // After the failure the import still yields the same rows, byte for byte, as the plain
    // derivation.
    Import(note);
    EXPECT_EQ(rows.IndexName(), index);
    EXPECT_EQ(rows.RecordCount(), 4);
    const std::string dir = HomeFile("plain");
    std::filesystem::create_directories(dir);
    DerivePlainly(dir);
    EXPECT_TRUE(core_test::ReadFile(HomeFile("DBVraceneObaly.dbf")) ==
                core_test::ReadFile(dir + "/DBVraceneObaly.dbf"));
    std::filesystem::remove_all(dir);
}

}  // namespace import_packaging_bytes_test
