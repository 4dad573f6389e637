// Date: components and ISO texts to time values and back, UTC throughout, and the methods that
// are declared without a body.
#include "tests/Javascript/ScriptWorld.h"

#include <cmath>

namespace {

class DateTest : public ScriptWorldTest {
protected:
    double Utc(std::vector<double> components)
    {
        std::vector<DynValue> args;
        for (double c : components)
            args.push_back(DynValue_Real(c));
        return Call(JS_DateUTC, nullptr, args).real;
    }
    double Parse(const std::string& text) { return Call(JS_DateParse, nullptr, {Text(text)}).real; }
    std::string Iso(double t)
    {
        const DynValue date = Call(JS_DateConstruct, nullptr, {DynValue_Real(t)});
        return TextOf(Call(JS_DateToISOString, date.obj));
    }
};

TEST_F(DateTest, Utc)
{
    struct Case {
        std::vector<double> components;
        double expected;
    };
    const Case cases[] = {
        {{2000, 0, 1}, 946684800000},
        {{2000, 2, 1}, 951868800000},           // the leap day counted
        {{99, 0}, 915148800000},                // 1999-01-01
        {{}, -2208988800000},                   // 1900-01-01
        {{1999, 12, 1}, 946684800000},          // month 12: January of the next year
        {{2000, -1, 1}, 944006400000},          // month -1: December of the year before
        {{1970, 0, 1, 1, 2, 3, 4.9}, 3723004},  // components rounded down
        {{2100, 2, 1}, 4107542400000},          // 2100 is no leap year
        {{1969, 11, 31, 23, 59, 59, 999}, -1},
        {{275760, 8, 13}, 8.64e15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utc(c.components), c.expected) << c.components.size();
    // Just past the time-value range, and a component that is not finite.
    EXPECT_TRUE(std::isnan(Utc({275760, 8, 13, 0, 0, 0, 1})));
    EXPECT_TRUE(std::isnan(Utc({2000, NAN})));
}

TEST_F(DateTest, ParseIsoTexts)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"2000-01-01T00:00:00.000Z", 946684800000},
        {"2000-01-01T00:00:00.000+01:00", 946684800000 - 3600000},
        {"2000-01-01T00:00:00.000-02:30", 946684800000 + 9000000},
        {"2000-01-01T00:00:00.000+x1:30", 946684800000 - 1800000},
        {"2000-01-01T00:00:00+01:00", 946684800000},  // no milliseconds: the offset is not read
        {"2000-03-01", 951868800000},
        {"2000", 946684800000},
        {"2000-02", 949363200000},
        {"2000-01-01T12", 946684800000 + 12 * 3600000.0},
        {"2000-01-01Txx:30", 946684800000 + 30 * 60000.0},
        {"2000-01T10:00", 946684800000},  // no whole date: no time
        {"1999-12-31T23:59:59.999Z trailing", 946684799999},
        {"Jan 1 2000", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.text;
    // A string given to the constructor is parsed the same way.
    const DynValue date = Call(JS_DateConstruct, nullptr, {Text("2000-03-01")});
    EXPECT_EQ(date.obj->FindProperty("[[PrimitiveValue]]")->real, 951868800000.0);
}

TEST_F(DateTest, IsoStrings)
{
    EXPECT_EQ(Iso(951868800000), "2000-03-01T00:00:00.000Z");
    EXPECT_EQ(Iso(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(Iso(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(Iso(951782400000), "2000-02-29T00:00:00.000Z");
    EXPECT_EQ(Iso(1234567890123), "2009-02-13T23:31:30.123Z");
    EXPECT_EQ(Iso(-62198755200000), "-001-01-01T00:00:00.000Z");
    EXPECT_EQ(Iso(8.64e15), "275760-09-13T00:00:00.000Z");
    for (double t : {1.0, 86399999.0, 946684799999.0, 4107542400000.0, -2208988800001.0})
        EXPECT_EQ(Parse(Iso(t)), t) << t;
    EXPECT_TRUE(Test_Errors().empty());
    // No time value, or one that is no date: RangeError.
    for (double t : {double(NAN), 1e300}) {
        Test_ClearErrors();
        Iso(t);
        ASSERT_EQ(Test_Errors().size(), 1u);
        EXPECT_EQ(Test_Errors()[0], Thrown("RangeError", "NoMessage"));
    }
    Test_ClearErrors();
    Call(JS_DateToISOString, JS_DatePrototype);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], Thrown("RangeError", "NoMessage"));
}

TEST_F(DateTest, ObjectsAndUnimplementedMethods)
{
    const DynValue now = Call(JS_DateConstruct, nullptr);
    ASSERT_EQ(now.Kind(), KIND_OBJECT);
    EXPECT_STREQ(now.obj->className, "Date");
    EXPECT_EQ(now.obj->prototype, JS_DatePrototype);
    const double t = now.obj->FindProperty("[[PrimitiveValue]]")->real;
    EXPECT_EQ(std::fmod(t, 1000), 0.0);
    EXPECT_GT(t, 1.5e12);
    EXPECT_EQ(std::fmod(Call(JS_DateNow, nullptr).real, 1000), 0.0);
    // Two components: local fields are UTC ones.
    const DynValue y2k = Call(JS_DateConstruct, nullptr, {DynValue_Real(2000), DynValue_Real(0)});
    EXPECT_EQ(y2k.obj->FindProperty("[[PrimitiveValue]]")->real, 946684800000.0);
    EXPECT_TRUE(Test_Errors().empty());

    const DynValue ctor = Property(Variable_GlobalObject, "Date");
    EXPECT_EQ(Property(ctor.obj, "length").real, 7.0);
    EXPECT_EQ(Property(Property(ctor.obj, "UTC").obj, "length").real, 7.0);
    // getTime has no body; Date() as a function needs toString, which has none either.
    const DynValue getTime = Property(y2k.obj, "getTime");
    DynValue result = DynValue_Undefined();
    JS_Call(y2k.obj, &result, &getTime, 0, nullptr);
    Call(JS_DateCall, nullptr);
    ASSERT_EQ(Test_Errors().size(), 2u);
    EXPECT_EQ(Test_Errors()[0], Thrown("ReferenceError", "unimplemented function"));
    EXPECT_EQ(Test_Errors()[1], Thrown("ReferenceError", "unimplemented function"));
}

} // namespace
