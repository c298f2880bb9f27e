#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// An issue number as typed: the year followed by a three-digit serial.
constexpr int IssueLength = 7;

// One drawn number of a lottery: its issue (k_no) and the drawn digits (k_haoma), as the reads return it.
struct Draw {
    qint64 issue = 0;
    QString number;
    bool operator==(const Draw&) const = default;
};

// The columns a save sets; a column left unset keeps its value (or stays empty in a new row).
struct DrawColumns {
    std::optional<QString> haoma{};        // k_haoma
    std::optional<QDateTime> date{};       // k_date
    std::optional<QDateTime> inputDate{};  // k_input_date
    std::optional<int> tNum{};             // k_t_num
    std::optional<int> id{};               // id
};
