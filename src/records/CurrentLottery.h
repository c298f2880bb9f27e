#pragma once

#include <QString>

// The lottery every start begins with; nothing of the current lottery is stored between runs.
namespace CurrentLottery {
inline const QString kStartTypeIdText = QStringLiteral("229");
inline const QString kStartDisplayName = QStringLiteral("七星彩");
}  // namespace CurrentLottery
