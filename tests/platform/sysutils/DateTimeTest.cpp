/*
 * Tests for converting dates and times to numbers and back. A date is a count of days from 30
 * December 1899, and the time of day is the fractional part. The tests check decoding into parts,
 * formatting with masks, the DateTimeToStr texts and parsing of the short date format against a
 * replaceable clock. Tests on FormatSettingsTest start with '.' as the separator and get the
 * system clock back after they finish.
 */
#include "SeparatorFixture.h"

using namespace sysutils;

namespace {

// Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. Noon is half of one day,
// 0.5.
TEST(DateTimeTest, CountsDaysFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(EncodeDate(2014, 3, 5), 41703);
    // 2000 has a 29 February and encodes to a number, while the 2023 case below throws
    // EConvertError.
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 2, 29), 36585);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
    // Hour 24 is refused, so an encoded time stays below one whole day.
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTimeTest, DecodesWhatItEncodes) {
    for (int year : {1900, 1999, 2000, 2024, 2100})  // dates after 30/12/1899
        for (int month = 1; month <= 12; ++month) {
            int y, m, d;
            // Adding 23:59:59.999 checks that the time fraction never spills into the next day
            // when decoding. Day 28 exists in every month.
            DecodeDate(EncodeDate(year, month, 28) + EncodeTime(23, 59, 59, 999), y, m, d);
            EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(year, month, 28));
        }
    int h, n, s, ms;
    // DecodeTime reads only the fraction, so the whole-day part of 2014-03-05 has no effect on the
    // parts.
    DecodeTime(EncodeDate(2014, 3, 5) + EncodeTime(14, 2, 33, 250), h, n, s, ms);
    EXPECT_EQ(std::make_tuple(h, n, s, ms), std::make_tuple(14, 2, 33, 250));
}

TEST_F(FormatSettingsTest, FormatsDatesAndTimes) {
    // 7 ms is chosen so that zzz has to pad the value to three digits, giving 007.
    TDateTime moment = EncodeDate(2014, 3, 5) + EncodeTime(14, 2, 33, 7);
    // Single letters write no leading zero, doubled letters pad to two digits, yyyy writes the
    // full year and yy its last two digits.
    EXPECT_EQ(FormatDateTime("d.M.yyyy", moment), "5.3.2014");
    EXPECT_EQ(FormatDateTime("dd/mm/yy", moment), "05/03/14");
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", moment), "14:02:33.007");
    // After an hour, mm is read as minutes (02) and not as the month (03), which is how it was
    // read on the dd/mm/yy line.
    EXPECT_EQ(FormatDateTime("h:mm", moment), "14:02");
    EXPECT_EQ(FormatDateTime("yyyymmdd", moment), "20140305");
    // Text inside single or double quotes is copied as it stands, so the quoted d is not read as a
    // day.
    EXPECT_EQ(FormatDateTime("'d='d \"m\"", moment), "d=5 m");
    // A '/' in the mask is written as the current DateSeparator. The separator is set back by hand
    // because the fixture restores only the decimal separator and the clock.
    DateSeparator = '-';
    EXPECT_EQ(FormatDateTime("dd/mm/yy", moment), "05-03-14");
    DateSeparator = '/';
}

// The time is appended after a space whenever the time part is not zero. At 500 ms the time is
// still shown, even though its seconds read 00.
TEST_F(FormatSettingsTest, DateTimeTextLeavesOutMidnight) {
    ShortDateFormat = "dd/mm/yy";
    LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 15)), "15/12/26");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 15) + EncodeTime(0, 0, 1, 0)),
              "15/12/26 00:00:01");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 15) + EncodeTime(0, 0, 0, 500)),
              "15/12/26 00:00:00");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 15) + EncodeTime(23, 59, 59, 999)),
              "15/12/26 23:59:59");
    // Less than half a millisecond before midnight is midnight of the next day.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 16) - 1e-10), "16/12/26");
    // TimeToStr uses LongTimeFormat and DateToStr uses ShortDateFormat, both set at the start of
    // this test.
    EXPECT_EQ(TimeToStr(EncodeTime(9, 5, 0, 0)), "09:05:00");
    EXPECT_EQ(DateToStr(EncodeDate(2009, 1, 2)), "02/01/09");
}

// One parse case. Year, month and day are checked only when valid is true.
struct DateCase {
    const char* text;
    bool valid;
    int year, month, day;
};

// PrintTo lets gtest name a failing case by its text instead of dumping its raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class StrToDateTest : public FormatSettingsTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(StrToDateTest, ReadsTheShortDateFormat) {
    ShortDateFormat = "dd/mm/yy";
    // The clock is fixed at 15 December 2026, 06:00, so "24/12" takes the year 2026. The two-digit
    // years in the cases land between 1976 and 2075.
    SetClock([] { return EncodeDate(2026, 12, 15) + 0.25; });
    TDateTime value = 0;
    EXPECT_EQ(TryStrToDate(GetParam().text, value), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_DOUBLE_EQ(value, EncodeDate(GetParam().year, GetParam().month, GetParam().day));
    }
}

// The invalid cases are a day missing from its month, dashes where '/' is expected, empty text, a
// trailing separator, letters and four parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToDateTest,
    ::testing::Values(
        DateCase{"15/12/26", true, 2026, 12, 15}, DateCase{"1/2/2003", true, 2003, 2, 1},
        DateCase{"05/03/14", true, 2014, 3, 5}, DateCase{"01/01/80", true, 1980, 1, 1},
        DateCase{"01/01/75", true, 2075, 1, 1}, DateCase{"01/01/76", true, 1976, 1, 1},
        DateCase{"24/12", true, 2026, 12, 24}, DateCase{"29/02/24", true, 2024, 2, 29},
        DateCase{"29/02/23", false, 0, 0, 0}, DateCase{"32/01/20", false, 0, 0, 0},
        DateCase{"2020-01-01", false, 0, 0, 0}, DateCase{"", false, 0, 0, 0},
        DateCase{"1/", false, 0, 0, 0}, DateCase{"a/b/c", false, 0, 0, 0},
        DateCase{"1/2/3/4", false, 0, 0, 0}));

// SetClock replaces the source used by Now and Date, and Date drops the time fraction.
// SetClock(nullptr) goes back to the real clock, which is why Now is later than 2020-01-03.
TEST_F(FormatSettingsTest, ClockCanBeReplaced) {
    SetClock([] { return EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 5, 0); });
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2020, 1, 2));
    EXPECT_EQ(FormatDateTime("hh:nn", Now()), "03:04");
    SetClock(nullptr);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 3));
}

}  // namespace
