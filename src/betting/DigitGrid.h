#pragma once

#include <QString>

// The texts behind one row of the digit grid: the click-order text and the sorted text shown to the user.
namespace digitgrid {

inline constexpr int kMaxBankerDigits = 7;

// The characters of text in ascending order of their codes; equal characters keep their order.
QString SortDigits(const QString& text);

// The click-order text after the box of digit became ticked (appended) or unticked (every occurrence
// removed).
QString withDigit(const QString& clickOrder, int digit, bool ticked);

}  // namespace digitgrid
