// The generated notes: well-formed, of the shape asked for, and the same bytes for the same seed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "tools/notegen/NoteGenerator.h"

namespace {

using notegen::GenerateNote;
using notegen::NoteKind;
using notegen::NoteShape;

// Element counts by their path from the root ("/Export/Adresy/Adresa"); empty when the text is
// not well-formed XML.
std::map<std::string, int> CountElements(const std::string& xml, QString* error = nullptr) {
    // path gains "/name" at each start tag and loses its last segment at each end tag, so counts
    // are keyed by full path. For example, two Adresa elements under Adresy add up to
    // counts["/Export/Adresy/Adresa"] == 2.
    std::map<std::string, int> counts;
    // fromRawData does not copy, which works here because xml outlives reader inside this
    // function.
    QXmlStreamReader reader(
        QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    std::string path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path += "/" + reader.name().toString().toStdString();
            ++counts[path];
        } else if (reader.isEndElement()) {
            path.erase(path.rfind('/'));
        }
    }
    // A parse error anywhere throws away every count gathered so far, so callers can read an empty
    // map as failure.
    if (reader.hasError()) {
        if (error) *error = reader.errorString();
        return {};
    }
    return counts;
}

// These paths are built the way CountElements builds them. Each one is where one kind of record
// from the shape is expected.
constexpr const char* kAddress = "/Export/Adresy/Adresa";
constexpr const char* kAccountLine = "/Export/Adresy/Adresa/OBALOVEKONTO/Radek";
constexpr const char* kDocument = "/Export/Veskodky/Veskodka/DokladyVeskodky/Doklad";
constexpr const char* kVatLine = "/Export/Veskodky/Veskodka/DokladyVeskodky/Doklad/TABDPH/Radek";
constexpr const char* kHeader = "/Export/Veskodky/Veskodka/HlavickaVeskodky";
constexpr const char* kPackagingType = "/Export/VratneObaly/Obal";

// name labels each parameterised case, both through PrintTo and through the name generator at the
// instantiation.
struct ShapeCase {
    const char* name = "";
    NoteShape shape{};
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneratedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedShape, HoldsAsManyRecordsAsTheShapeAsks) {
    const NoteShape& shape = GetParam().shape;
    QString error;
    // The seed 5 and the header number 1234 are arbitrary here. Only the shape decides the counts.
    const auto counts = CountElements(GenerateNote(shape, 5, 1234), &error);
    ASSERT_FALSE(counts.empty()) << error.toStdString();
    // A path that never appeared counts as 0, so a shape with no documents expects no Doklad
    // element at all.
    auto count = [&](const char* path) {
        auto it = counts.find(path);
        return it == counts.end() ? 0 : it->second;
    };
    EXPECT_EQ(count(kHeader), 1);
    EXPECT_EQ(count(kAddress), shape.addresses);
    // Account lines sit under each address, so their total is a product. For Small that is 6
    // addresses × 3 = 18 lines.
    EXPECT_EQ(count(kAccountLine), shape.addresses * shape.accountLinesPerAddress);
    EXPECT_EQ(count(kDocument), shape.documents);
    // For Small, 12 documents × 3 VAT lines each = 36 lines.
    EXPECT_EQ(count(kVatLine), shape.documents * shape.vatLinesPerDocument);
    EXPECT_EQ(count(kPackagingType), shape.packagingTypes);
}

// The last argument names each instance after ShapeCase::name, so the test ids end in /Small,
// /Large and so on.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedShape,
    ::testing::Values(ShapeCase{"Small", notegen::ShapeOf(NoteKind::Small)},
                      ShapeCase{"Large", notegen::ShapeOf(NoteKind::Large)},
                      ShapeCase{"OneOfEach", {1, 1, 1, 1, 1}},
                      ShapeCase{"NoDocuments", {0, 0, 3, 2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoteGenerator, TheSizesAreThoseItsUsageStates) {
    const NoteShape small = notegen::ShapeOf(NoteKind::Small);
    const NoteShape large = notegen::ShapeOf(NoteKind::Large);
    // The fields are compared as whole arrays, so a failure shows all five values at once.
    EXPECT_EQ((std::array{small.documents, small.vatLinesPerDocument, small.addresses,
                          small.accountLinesPerAddress, small.packagingTypes}),
              (std::array{12, 3, 6, 3, 8}));
    EXPECT_EQ((std::array{large.documents, large.vatLinesPerDocument, large.addresses,
                          large.accountLinesPerAddress, large.packagingTypes}),
              (std::array{2000, 5, 5000, 4, 40}));
}

TEST(NoteGenerator, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
    // The second argument is the seed and the third the header number. Only the seed differs
    // between the call that must match and the one that must not.
    const std::string first = GenerateNote(NoteKind::Small, 7, 1234);
    EXPECT_EQ(GenerateNote(NoteKind::Small, 7, 1234), first);
    EXPECT_NE(GenerateNote(NoteKind::Small, 8, 1234), first);
}

TEST(NoteGenerator, TheHeaderCarriesTheNumberAskedFor) {
    const std::string note = GenerateNote(NoteKind::Small, 1, 98765);
    EXPECT_NE(note.find("98765"), std::string::npos);
    // The negative check shows 98765 comes from the argument, not from text that every note holds.
    EXPECT_EQ(GenerateNote(NoteKind::Small, 1, 1234).find("98765"), std::string::npos);
}

TEST(NoteGenerator, TheEdgeNoteIsWellFormed) {
    QString error;
    const auto counts = CountElements(GenerateNote(NoteKind::Edge, 1, 1234), &error);
    ASSERT_FALSE(counts.empty()) << error.toStdString();
    // counts.at throws when the path is missing, so an Edge note with no documents or addresses
    // fails instead of reading 0.
    EXPECT_GT(counts.at(kDocument), 0);
    EXPECT_GT(counts.at(kAddress), 0);
}

struct KindCase {
    const char* name = "";
    std::optional<NoteKind> kind{};
};

TEST(NoteGenerator, KindsAreNamedInLowerCaseOnly) {
    const KindCase cases[] = {{"small", NoteKind::Small}, {"edge", NoteKind::Edge},
                              {"large", NoteKind::Large}, {"Large", std::nullopt},
                              {"", std::nullopt},        {"huge", std::nullopt}};
    // Only the exact lower-case names map to a kind. A capitalised, empty or unknown name gives
    // nullopt.
    for (const KindCase& c : cases) EXPECT_EQ(notegen::KindFromName(c.name), c.kind) << c.name;
}

}  // namespace
