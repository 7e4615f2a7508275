// Packaging VAT by rate: which rows share an entry, and the tax taken from the whole total.
#include <gtest/gtest.h>

#include "printing/texts/DPHObalu.h"

namespace {

struct Row {
    double rate, price, quantity;
};

TDPHObalyArr Sum(const std::vector<Row>& rows) {
    TDPHObalyArr rates;
    for (const Row& r : rows) PrictiDPHObalu(rates, r.rate, r.price, r.quantity);
    return rates;
}

TEST(PackagingVatTest, RatesCloserThanATenThousandthShareAnEntryWithTheLaterRate) {
    const TDPHObalyArr shared = Sum({{21, 10, 1}, {21.00005, 10, 1}});
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].Procento, 21.00005);
    EXPECT_DOUBLE_EQ(shared[0].Celkem, 20);

    const TDPHObalyArr apart = Sum({{21, 10, 1}, {21.001, 10, 1}, {15, 10, 1}});
    ASSERT_EQ(apart.size(), 3u);
    EXPECT_EQ(apart[1].Procento, 21.001);
    // a document's VAT row finds the first entry within a hundredth
    EXPECT_EQ(NajdiSazbu(apart, 21), 0);
    EXPECT_EQ(NajdiSazbu(apart, 21.0099), 0);
    EXPECT_EQ(NajdiSazbu(apart, 15), 2);
    EXPECT_EQ(NajdiSazbu(apart, 10), -1);
    EXPECT_EQ(NajdiSazbu({}, 21), -1);
}

TEST(PackagingVatTest, TheTaxIsTheTotalLessItsBaseRoundedToACent) {
    struct Case {
        std::vector<Row> rows;
        double total, tax;
    } cases[] = {
        {{{21, 50, 10}, {21, 3, 5}}, 515, 89.38},
        // three rows of one crown: 0.52, not three times 0.17
        {{{21, 1, 1}, {21, 1, 1}, {21, 1, 1}}, 3, 0.52},
        {{{21, 10, 2}, {21, 10, -2}}, 0, 0},
        {{{0, 12.5, 4}}, 50, 0},
        {{{15, 100, -3}}, -300, -39.13},
    };
    for (const Case& c : cases) {
        const TDPHObalyArr rates = Sum(c.rows);
        ASSERT_EQ(rates.size(), 1u);
        EXPECT_NEAR(rates[0].Celkem, c.total, 1e-9) << c.total;
        EXPECT_NEAR(rates[0].Dan, c.tax, 1e-9) << c.total;
    }
}

}  // namespace
