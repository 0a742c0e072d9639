#pragma once
#include <span>
#include <utility>
#include <vector>

namespace ink {

// Visits every order of the indices in `order` by swapping: first all orders of the positions
// after `low`, then, for each later position in turn, that position swapped into `low`.
// Starting from 0..m-1 the first order visited is the identity; `order` is restored afterwards.
template <typename Visit>
void ForEachLineOrder(std::vector<int>& order, Visit&& visit, std::size_t low = 0) {
    if (low + 1 >= order.size()) {
        visit(std::span<const int>(order));
        return;
    }
    ForEachLineOrder(order, visit, low + 1);
    for (std::size_t i = low + 1; i < order.size(); ++i) {
        std::swap(order[low], order[i]);
        ForEachLineOrder(order, visit, low + 1);
        std::swap(order[low], order[i]);
    }
}

}  // namespace ink
