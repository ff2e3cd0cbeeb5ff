#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "ClockFixture.h"
#include "Tovalen/Plugin/Util/AutoRestoreValue.h"
#include "Tovalen/Plugin/Util/DateTimeExt.h"
#include "Tovalen/Plugin/Util/TimeZone.h"
#include "Tovalen/Plugin/Util/Utility.h"

namespace Tovalen::Plugin::Util::Test {
namespace {

constexpr int32_t kPlus8 = 8 * 3600;
// 2024-05-09 23:00:00 UTC: already 2024-05-10 07:00 at +08:00.
constexpr int64_t kLateMay9Utc = 1715295600;
constexpr int64_t kMay10Utc = 1715299200;  // 2024-05-10 00:00:00 UTC

class FixedZoneStamps : public ClockFixture {};

TEST_F(FixedZoneStamps, StampsCountFromTheLocalEpoch) {
    SetOffset(kPlus8);
    now = kLateMay9Utc;
    EXPECT_EQ(DateTimeExt::Epoch(), D(1970, 1, 1, 8));
    EXPECT_EQ(Utility::Stamp_TimeToStamp(D(1970, 1, 1, 8)), 0);
    // A zone that never changed its offset: the stamp of now is Unix time.
    EXPECT_EQ(Utility::Stamp_NowDateTime(), kLateMay9Utc);
    EXPECT_EQ(Utility::Stamp_StampToTime(kLateMay9Utc), D(2024, 5, 10, 7));
    // Today is the local day, whose midnight is 2024-05-09 16:00 UTC.
    EXPECT_EQ(Utility::Stamp_Today_00_00_00(), kMay10Utc - kPlus8);
    EXPECT_EQ(Utility::Stamp_Today_23_59_59(), kMay10Utc - kPlus8 + 86399);
    EXPECT_EQ(Utility::Stamp_NowDateDay(), kMay10Utc / 86400);

    SetOffset(-5 * 3600);  // the same instant is 2024-05-09 18:00 here
    EXPECT_EQ(Utility::Stamp_NowDateTime(), kLateMay9Utc);
    EXPECT_EQ(Utility::Stamp_Today_00_00_00(), kMay10Utc - 86400 + 5 * 3600);
    EXPECT_EQ(Utility::Stamp_NowDateDay(), kMay10Utc / 86400 - 1);
}

TEST_F(FixedZoneStamps, DateBoundsOfAGivenDateTime) {
    SetOffset(kPlus8);
    const DateTime noon = D(2024, 5, 10, 12, 34, 56);
    EXPECT_EQ(Utility::Stamp_Date_00_00_00(noon), kMay10Utc - kPlus8);
    EXPECT_EQ(Utility::Stamp_Date_23_59_59(noon), kMay10Utc - kPlus8 + 86399);
    EXPECT_EQ(Utility::Stamp_StampToTime(Utility::Stamp_Date_23_59_59(noon)),
              D(2024, 5, 10, 23, 59, 59));
}

TEST_F(FixedZoneStamps, StampsOutsideTheCalendarGiveMin) {
    SetOffset(kPlus8);
    const int64_t first = DateTimeExt::ToTimeStamp(DateTime::Min);
    const int64_t last = DateTimeExt::ToTimeStamp(DateTime::Max);
    EXPECT_EQ(DateTimeExt::ToDateTime(first), DateTime::Min);
    EXPECT_EQ(DateTimeExt::ToDateTime(last), DateTime::Max);
    EXPECT_EQ(DateTimeExt::ToDateTime(last + 1), DateTime::Min);
    EXPECT_EQ(DateTimeExt::ToDateTime(first - 1), DateTime::Min);
    EXPECT_EQ(DateTimeExt::ToDateTime(std::numeric_limits<int64_t>::max()), DateTime::Min);
    EXPECT_EQ(DateTimeExt::ToDateTime(std::numeric_limits<int64_t>::min()), DateTime::Min);
    // A device clock beyond the calendar reads as Min, not as garbage.
    now = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(DeviceClock::NowLocal(), DateTime::Min);
}

TEST_F(FixedZoneStamps, DayStampIgnoresTheZone) {
    struct Case {
        DateTime time;
        int32_t day;
    };
    SetOffset(kPlus8);
    for (const Case& c : {Case{D(1970, 1, 1), 0}, Case{D(1970, 1, 1, 23, 59, 59), 0},
                          Case{D(1970, 1, 2), 1}, Case{D(1969, 12, 31, 12), -1},
                          Case{D(2024, 5, 10, 7), 19853}, Case{DateTime::Min, -719162}}) {
        EXPECT_EQ(Utility::Stamp_TimeToDayStamp(c.time), c.day) << c.time;
    }
}

TEST_F(FixedZoneStamps, NetworkMidnightUsesTheNetworkDay) {
    SetOffset(kPlus8);
    now = kLateMay9Utc;  // device: local 2024-05-10
    EXPECT_EQ(Utility::Net_Stamp_Today_00_00_00(), Utility::Stamp_Today_00_00_00());
    // Network: 2024-05-09 01:00 UTC, local 2024-05-09 09:00.
    DeviceClock::SetNetworkTimeSource([] { return kMay10Utc - 86400 + 3600; });
    EXPECT_EQ(Utility::Net_Stamp_Today_00_00_00(), kMay10Utc - 86400 - kPlus8);
}

// Standard time +1h until an instant, +2h after it: enough to test how a
// local wall time picks its offset around a change without any tzdata.
class StepZone final : public TimeZone {
public:
    StepZone(int64_t change, int32_t before, int32_t after)
        : change_(change), before_(before), after_(after) {}
    int32_t OffsetAtUtc(int64_t unixSeconds) const override {
        return unixSeconds < change_ ? before_ : after_;
    }

private:
    int64_t change_;
    int32_t before_;
    int32_t after_;
};

TEST(TimeZone, LocalWallTimesAroundAChangeTakeTheOffsetBeforeIt) {
    constexpr int64_t kChange = 1711846800;  // 2024-03-31 01:00 UTC
    const StepZone forward(kChange, 3600, 7200);  // 02:00 -> 03:00
    EXPECT_EQ(forward.OffsetAtLocal(D(2024, 3, 31, 1, 59, 59).WallSeconds()), 3600);
    EXPECT_EQ(forward.OffsetAtLocal(D(2024, 3, 31, 2, 30).WallSeconds()), 3600);  // missing
    EXPECT_EQ(forward.OffsetAtLocal(D(2024, 3, 31, 3, 0).WallSeconds()), 7200);
    EXPECT_EQ(forward.OffsetAtLocal(D(2024, 3, 30, 12).WallSeconds()), 3600);
    EXPECT_EQ(forward.OffsetAtLocal(D(2024, 4, 1, 12).WallSeconds()), 7200);

    const StepZone back(kChange, 7200, 3600);  // 03:00 -> 02:00
    EXPECT_EQ(back.OffsetAtLocal(D(2024, 3, 31, 1, 59, 59).WallSeconds()), 7200);
    EXPECT_EQ(back.OffsetAtLocal(D(2024, 3, 31, 2, 30).WallSeconds()), 7200);  // first of two
    EXPECT_EQ(back.OffsetAtLocal(D(2024, 3, 31, 3, 0).WallSeconds()), 3600);
    EXPECT_EQ(back.OffsetAtLocal(D(2024, 4, 1, 12).WallSeconds()), 3600);
}

// The real zone through the C library, where the system has tzdata.
class BerlinStamps : public ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "Europe/Berlin", 1);
        // Without zone data the C library quietly falls back to UTC.
        if (SystemTimeZone().OffsetAtUtc(1705316400) != 3600) {
            GTEST_SKIP() << "the C library has no data for Europe/Berlin";
        }
        DeviceClock::SetTimeZone(std::make_shared<SystemTimeZone>());
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        ClockFixture::TearDown();
    }

    std::optional<std::string> savedTz_;
};

TEST_F(BerlinStamps, StampsRunAnHourAheadOfUnixTimeInSummer) {
    EXPECT_EQ(DateTimeExt::Epoch(), D(1970, 1, 1, 1));
    now = 1705316400;  // 2024-01-15 12:00 CET
    EXPECT_EQ(DeviceClock::NowLocal(), D(2024, 1, 15, 12));
    EXPECT_EQ(Utility::Stamp_NowDateTime(), now);
    now = 1721037600;  // 2024-07-15 12:00 CEST
    EXPECT_EQ(DeviceClock::NowLocal(), D(2024, 7, 15, 12));
    EXPECT_EQ(Utility::Stamp_NowDateTime(), now + 3600);
}

TEST_F(BerlinStamps, StampsJumpWhenTheClocksChange) {
    now = 1711846799;  // 2024-03-31 01:59:59 CET
    const int64_t beforeSpring = Utility::Stamp_NowDateTime();
    now += 1;  // 03:00:00 CEST
    EXPECT_EQ(DeviceClock::NowLocal(), D(2024, 3, 31, 3));
    EXPECT_EQ(Utility::Stamp_NowDateTime() - beforeSpring, 3601);
    // The day of the change still spans 86399 stamp seconds from its
    // midnight, which is the real instant of local midnight (23:00 UTC).
    EXPECT_EQ(Utility::Stamp_Today_00_00_00(), 1711843200 - 3600);
    EXPECT_EQ(Utility::Stamp_Today_23_59_59() - Utility::Stamp_Today_00_00_00(), 86399);

    now = 1729990799;  // 2024-10-27 02:59:59 CEST
    const int64_t beforeAutumn = Utility::Stamp_NowDateTime();
    now += 1;  // 02:00:00 CET
    EXPECT_EQ(DeviceClock::NowLocal(), D(2024, 10, 27, 2));
    EXPECT_EQ(Utility::Stamp_NowDateTime() - beforeAutumn, -3599);
}

TEST_F(BerlinStamps, SettingTheClocksBackRefillsARestoringValue) {
    // The autumn change moves stamps back by an hour, which a restoring
    // value takes for a clock set back: it refills.
    AutoRestoreValue value(5, 600);
    now = 1729990200;  // 02:50 CEST
    ASSERT_TRUE(value.ChangeValue(-2));
    now += 1200;  // 02:10 CET, twenty minutes later
    EXPECT_EQ(value.NowValue(), 5);
}

TEST_F(BerlinStamps, SystemZoneFollowsTz) {
    const SystemTimeZone zone;
    EXPECT_EQ(zone.OffsetAtUtc(1721037600), 7200);
    EXPECT_EQ(zone.OffsetAtLocal(D(2024, 3, 31, 2, 30).WallSeconds()), 3600);
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(zone.OffsetAtUtc(1721037600), 0);
}

}  // namespace
}  // namespace Tovalen::Plugin::Util::Test
