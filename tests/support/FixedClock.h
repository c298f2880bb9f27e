/*
 * A Clock whose now() returns a fixed moment until set() replaces it.
 */
#pragma once

#include "platform/Clock.h"

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(QDateTime moment) { moment_ = std::move(moment); }

private:
    QDateTime moment_;
};
