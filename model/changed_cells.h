// SPDX-License-Identifier: GPL-2.0-or-later
// Which cells a drawing changed, in the order they were first changed: what an edit step
// keeps and what the display draws again.
#pragma once

#include "model/screen_image.h"

#include <bitset>
#include <cstdint>
#include <vector>

class ChangedCells {
public:
    void mark(int column, int row)
    {
        const auto number = static_cast<std::size_t>(cellAttributeIndex(column, row));
        if (!marked_.test(number)) {
            marked_.set(number);
            order_.push_back(static_cast<std::uint16_t>(number));
        }
    }
    bool marked(int column, int row) const
    {
        return marked_.test(static_cast<std::size_t>(cellAttributeIndex(column, row)));
    }
    bool empty() const { return order_.empty(); }
    std::size_t size() const { return order_.size(); }
    CellPosition at(std::size_t index) const
    {
        return {order_[index] % ScreenColumns, order_[index] / ScreenColumns};
    }
    void clear()
    {
        marked_.reset();
        order_.clear();
    }

    template <typename Visit> void forEach(Visit visit) const
    {
        for (const std::uint16_t number : order_) {
            visit(number % ScreenColumns, number / ScreenColumns);
        }
    }

private:
    std::bitset<AttributeBytes> marked_;
    std::vector<std::uint16_t> order_;
};
