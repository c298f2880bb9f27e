#pragma once

#include <string>
#include <string_view>
#include <variant>

// The result of an indicator: a whole number, a text, or empty (no value, distinct from 0 and from "").
class IndicatorValue {
public:
    IndicatorValue() = default;  // empty
    static IndicatorValue number(int n) { return IndicatorValue(Value(std::in_place_index<1>, n)); }
    static IndicatorValue text(std::u16string t) {
        return IndicatorValue(Value(std::in_place_index<2>, std::move(t)));
    }

    bool isEmpty() const { return value_.index() == 0; }
    bool isNumber() const { return value_.index() == 1; }
    bool isText() const { return value_.index() == 2; }

    // Precondition: isNumber() / isText().
    int asNumber() const { return std::get<1>(value_); }
    const std::u16string& asText() const { return std::get<2>(value_); }

    // Empty counts as 0 wherever a caller compares or adds; a text counts with its whole-number reading
    // ("7" gives 7; a text that is no number gives 0).
    int numberOrZero() const;

    bool operator==(const IndicatorValue&) const = default;

private:
    using Value = std::variant<std::monostate, int, std::u16string>;
    explicit IndicatorValue(Value v) : value_(std::move(v)) {}
    Value value_;
};
