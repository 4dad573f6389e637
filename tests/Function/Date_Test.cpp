// Date built-ins under UTC and a zone with daylight saving: building, taking apart, adding,
// checking, comparing and writing dates, and the seconds conversion both ways.
#include "engine/Function/Function_Date.h"
#include "tests/Function/Builtin_Harness.h"

#include <cstdlib>
#include <cmath>
#include <ctime>

namespace {

// Runs the test in a time zone given by a POSIX rule (no zone files needed), local mode first.
class DateTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz)
            m_tz = tz;
        UseZone("UTC0");
    }
    void TearDown() override
    {
        Call("date_set_timezone", {0.0});
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        BuiltinTest::TearDown();
    }
    static void UseZone(const char* rule)
    {
        setenv("TZ", rule, 1);
        tzset();
    }
    static double Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return Real("date_create_datetime", {double(year), double(month), double(day), double(hour), double(minute),
                                             double(second)});
    }

private:
    bool m_hadTz = false;
    std::string m_tz;
};

const char* const kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace

TEST_F(DateTest, SecondsAndValuesBothWays)
{
    Call("date_set_timezone", {1.0});
    EXPECT_EQ(Real("date_get_timezone", {}), 1.0);
    double epoch = Date(1970, 1, 1);
    EXPECT_TRUE(SameBits(epoch, 25569.00000578704));
    EXPECT_EQ(Real("date_get_year", {epoch}), 1970);
    EXPECT_EQ(Real("date_get_second", {epoch}), 0);
    // The half second added on the way in is cut on the way back: before 1970 that is one
    // second later.
    double before = Date(1969, 12, 31, 23, 58, 0);
    EXPECT_EQ(Real("date_get_minute", {before}), 58);
    EXPECT_EQ(Real("date_get_second", {before}), 1);
    EXPECT_EQ(Date_ToSeconds(Date_FromSeconds(1700000000)), 1700000000);
    EXPECT_TRUE(SameBits(Real("date_create_time", {6.0, 0.0, 0.0}), Date_FromSeconds(-25568LL * 86400 + 6 * 3600)));
    EXPECT_NEAR(Real("date_create_time", {6.0, 0.0, 0.0}), 1.25, 1e-5);

    // The second just before 1970 is the conversion's failure value: reported as such.
    double failed = Date(1969, 12, 31, 23, 59, 59);
    EXPECT_TRUE(SameBits(failed, Date_FromSeconds(-1)));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
}

TEST_F(DateTest, FieldsAndPositionsInTheYear)
{
    Call("date_set_timezone", {1.0});
    double leapEve = Date(2024, 12, 31, 13, 45, 30);
    struct Case {
        const char* name;
        double date;
        double expected;
    } cases[] = {
        {"date_get_year", leapEve, 2024},
        {"date_get_month", leapEve, 12},
        {"date_get_day", leapEve, 31},
        {"date_get_hour", leapEve, 13},
        {"date_get_minute", leapEve, 45},
        {"date_get_second", leapEve, 30},
        {"date_get_weekday", leapEve, 2},
        {"date_get_day_of_year", leapEve, 365},
        {"date_get_day_of_year", Date(2023, 1, 1), 0},
        {"date_get_week", Date(2023, 1, 7), 0},
        {"date_get_week", Date(2023, 1, 8), 1},
        {"date_get_hour_of_year", Date(2023, 1, 2, 5), 29},
        {"date_get_minute_of_year", Date(2023, 1, 1, 1, 2), 62},
        {"date_get_second_of_year", Date(2023, 1, 1, 0, 1, 5), 65},
        {"date_days_in_month", Date(2024, 2, 10), 29},
        {"date_days_in_month", Date(2023, 2, 10), 28},
        {"date_days_in_year", leapEve, 366},
        {"date_leap_year", Date(2100, 6, 1), 0},
        {"date_get_year", 1e300, -1},
        {"date_get_day_of_year", 1e300, 0},
        {"date_get_week", 1e300, -1},
        {"date_days_in_month", 1e300, 0},
        {"date_days_in_year", 1e300, 365},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.date}), c.expected) << c.name << " " << c.date;
}

TEST_F(DateTest, ChecksOfFields)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {"date_valid_date", {2000, 2, 29}, 1},  {"date_valid_date", {1900, 2, 29}, 0},
        {"date_valid_date", {2024, 13, 1}, 0},  {"date_valid_date", {2023, 4, 31}, 0},
        {"date_valid_time", {-1, 0, 0}, 0},     {"date_valid_time", {23, 59, 59}, 1},
        {"date_valid_time", {24, 0, 0}, 0},     {"date_valid_datetime", {2000, 1, 1, 0, 0, 60}, 0},
        {"date_valid_datetime", {2000, 1, 1, 12, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Value> a(c.args.begin(), c.args.end());
        double got = a.size() == 3 ? Real(c.name, {a[0], a[1], a[2]}) : Real(c.name, {a[0], a[1], a[2], a[3], a[4], a[5]});
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(DateTest, AddingNormalisesInUtcInBothModes)
{
    for (double zone : {1.0, 0.0}) {
        UseZone(kBerlin);
        Call("date_set_timezone", {1.0});
        double january31 = Date(2023, 1, 31, 12);
        double march3 = Date(2023, 3, 3, 12);
        double week = Date(2023, 1, 24, 12);
        Call("date_set_timezone", {zone});
        EXPECT_TRUE(SameBits(Real("date_inc_month", {january31, 1.0}), march3)) << zone;
        EXPECT_TRUE(SameBits(Real("date_inc_week", {january31, -1.0}), week)) << zone;
        EXPECT_TRUE(SameBits(Real("date_inc_day", {january31, 31.0}), Real("date_inc_month", {january31, 1.0})));
        EXPECT_EQ(Real("date_inc_hour", {january31, 24.0}), Real("date_inc_day", {january31, 1.0}));
    }
}

TEST_F(DateTest, LocalModeFollowsDaylightSaving)
{
    UseZone(kBerlin);
    double summer = Date(2023, 7, 1, 12);  // local time: 10:00 UTC
    double winter = Date(2023, 1, 1, 12);  // local time: 11:00 UTC
    EXPECT_EQ(Real("date_get_hour", {summer}), 12);
    EXPECT_EQ(Real("date_get_hour", {winter}), 12);
    Call("date_set_timezone", {1.0});
    EXPECT_EQ(Real("date_get_hour", {summer}), 10);
    EXPECT_EQ(Real("date_get_hour", {winter}), 11);
    EXPECT_EQ(Real("date_hour_span", {summer, Date(2023, 7, 1, 10)}), 0.0);
}

TEST_F(DateTest, SpansComparisonsAndParts)
{
    double a = 44000.9, b = 44000.1;
    EXPECT_EQ(Real("date_compare_date", {a, b}), 0);
    EXPECT_EQ(Real("date_compare_time", {a, b}), 1);
    EXPECT_EQ(Real("date_compare_datetime", {b, a}), -1);
    EXPECT_EQ(Real("date_day_span", {a, b}), Real("date_day_span", {b, a}));
    EXPECT_EQ(Real("date_day_span", {a, b}), a - b);
    EXPECT_EQ(Real("date_year_span", {100.0, 465.25}), 1.0);
    EXPECT_EQ(Real("date_week_span", {0.0, 14.0}), 14 * 0.14285714285714285);
    EXPECT_EQ(Real("date_second_span", {1.5, 1.0}), 43200);
    EXPECT_EQ(Real("date_date_of", {-2.75}), -2);
    EXPECT_EQ(Real("date_time_of", {-2.75}), -0.75);
}

TEST_F(DateTest, TextTodayAndTheClock)
{
    Call("date_set_timezone", {1.0});
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Text("date_datetime_string", {Date(2023, 1, 1, 9, 5, 7)}), "Sun Jan  1 09:05:07 2023");
    EXPECT_EQ(Text("date_date_string", {Date(2023, 1, 1)}), "01/01/23");
    EXPECT_EQ(Text("date_time_string", {Date(2023, 1, 1, 9, 5, 7)}), "09:05:07");
    EXPECT_EQ(Text("date_time_string", {1e300}), "invalid time");
    unsetenv("LC_ALL");

    double now = 0, date = 0;
    for (int tries = 0; tries < 3; ++tries) {
        now = Real("date_current_datetime", {});
        date = Real("date_current_date", {});
        if (now == date)
            break;
    }
    EXPECT_EQ(now, date);
    EXPECT_NE(now, std::trunc(now));
    EXPECT_EQ(Real("date_is_today", {now}), 1.0);
    EXPECT_EQ(Real("date_is_today", {now - 1.0}), 0.0);
    struct tm fields;
    Date_CurrentTm(&fields);
    EXPECT_EQ(fields.tm_year + 1900, Real("date_get_year", {now}));
}
