#pragma once

// A bet and a drawn number: one character per position, position 1 leftmost.
constexpr int BetLength = 7;
