#pragma once
// A table the solver can read: its position as the card model sees it. The
// solve command deals a game by making its real table and reading it here, so
// a seed names the same deal a player gets.
#include "cards/model/Table.h"

class SolvableTable {
public:
    virtual ~SolvableTable() = default;
    virtual model::Table snapshot() const = 0;
};
