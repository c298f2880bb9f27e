/*
 * A table-driven test of remoteIssueNumber: each row pairs a QVariant of an integer, unsigned,
 * double, string, null or bool type with the issue it must give, or nullopt, and one loop checks
 * every row.
 */
#include <gtest/gtest.h>

#include <QVariant>
#include <limits>

#include "records/OnlineUpdate.h"

// What a remote k_no may arrive as, through either driver: a whole number of 64 bits is an issue, read
// exactly; everything else is none, so the row cannot be stored.
TEST(RemoteIssueNumber, OnlyAWholeNumberOf64BitsIsAnIssue) {
    // The limits mark both edges: kMax as a qulonglong still fits and one past it does not, while
    // as a double -9223372036854775808.0 is exactly -2^63 and so kMin, but 9223372036854775808.0
    // is 2^63, one beyond kMax.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct {
        QVariant value;
        std::optional<qint64> issue;
    } cases[] = {
        {2020001, 2020001},
        {qint64(kMax), kMax},
        {qulonglong(kMax), kMax},
        {qulonglong(kMax) + 1, std::nullopt},
        {2020001.0, 2020001},
        {-9223372036854775808.0, kMin},
        {2020001.7, std::nullopt},
        {9223372036854775808.0, std::nullopt},
        {1e19, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {QStringLiteral("2020001"), 2020001},
        {QStringLiteral(" +2020001 "), 2020001},  // a padded char column
        {QStringLiteral("2020004.00"), 2020004},
        {QStringLiteral("9223372036854775807"), kMax},
        {QStringLiteral("-9223372036854775808"), kMin},
        {QStringLiteral("-5e+15"), -5000000000000000},
        {QStringLiteral("2020004.50"), std::nullopt},
        {QStringLiteral("2020004.000001"), std::nullopt},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("99999999999999999999"), std::nullopt},
        {QStringLiteral("1e+19"), std::nullopt},
        {QStringLiteral("2020x01"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("NaN"), std::nullopt},
        {QStringLiteral("２０２０００１"), std::nullopt},          // full-width digits
        {QVariant(QMetaType::fromType<int>()), std::nullopt},      // NULL
        {QVariant(QMetaType::fromType<QString>()), std::nullopt},  // NULL
        {QVariant(QMetaType::fromType<double>()), std::nullopt},   // NULL
        {QVariant(), std::nullopt},
        {QVariant(true), std::nullopt},
    };
    for (const auto& c : cases) {
        const char* type = c.value.typeName();
        // The trace shows the value and its type name, or "invalid" for a default QVariant whose
        // typeName() is null, so a failing row can be told apart from the rest.
        SCOPED_TRACE(c.value.toString().toStdString() + " " + (type ? type : "invalid"));
        EXPECT_EQ(remoteIssueNumber(c.value), c.issue);
    }
}
