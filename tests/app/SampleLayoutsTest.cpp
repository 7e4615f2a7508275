// The column layouts of the sample configuration on the handheld screens: every column title
// and every number in the grids of the document list, the returned packaging and the
// packaging account is seen whole in its column.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "core/app/ZobrazeniFormulare.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/dbf/Field.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "tests/app/ProgramForms.h"

// Named: the helpers stay apart from those of the files compiled with this one.
namespace sample_layouts_test {

struct GridCase {
    const char* name;
    std::function<lcl::TForm*()> open;  // the form with the grid, as a driver gets to it
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

lcl::TForm* FromDocumentMenu(QPushButton* (*button)(), lcl::TForm* form) {
    ZobrazFormular(*DokladForm);
    QTest::mouseClick(DokladForm->Button1, Qt::LeftButton);
    QTest::mouseClick(button(), Qt::LeftButton);
    return form;
}

const GridCase kGrids[] = {
    {"DocumentList",
     []() -> lcl::TForm* {
         ZobrazFormular(*DokladForm);
         return DokladForm;
     }},
    {"ReturnedPackaging",
     [] { return FromDocumentMenu([] { return MenuDokladForm->Button2; }, VraceneObalyForm); }},
    {"PackagingAccount",
     [] { return FromDocumentMenu([] { return MenuDokladForm->Button4; }, ObaloveKontoForm); }},
};

class SampleLayout : public app_test::ProgramForms,
                     public ::testing::WithParamInterface<GridCase> {};

TEST_P(SampleLayout, TitlesAndNumbersAreSeenWhole) {
    lcl::TForm* form = GetParam().open();
    Settle();
    ASSERT_TRUE(form->isVisible());
    auto* grid = form->findChild<lcl::TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->rowCount(), 0);
    QHeaderView* titles = grid->horizontalHeader();
    for (int c = 0; c < grid->Columns().Count(); ++c) {
        lcl::TColumn& column = grid->Columns()[c];
        const std::string what = column.Title().Caption() + " (" + column.FieldName() + ")";
        EXPECT_LE(titles->sectionSizeHint(c), grid->columnWidth(c)) << what << ": title cut";
        dbf::TField* field = column.Field();
        ASSERT_NE(field, nullptr) << what;
        if (field->DataType() != dbf::TFieldType::ftString) {
            const QAbstractItemView* view = grid;
            EXPECT_LE(view->sizeHintForColumn(c), grid->columnWidth(c)) << what << ": values cut";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, SampleLayout, ::testing::ValuesIn(kGrids),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace sample_layouts_test
