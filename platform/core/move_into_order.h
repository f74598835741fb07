// moveIntoOrder: puts a vector's elements in a given order where they stand,
// without a second vector: each element is moved once, following each cycle
// of the order round. Used where the elements are large and a sort would move
// them many times.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kob {

// Place i takes the element that stood at order[i]. `order` must be a
// permutation of 0..items.size()-1; it is used up (left as 0, 1, 2, ...).
template <typename T, typename Index>
void moveIntoOrder(std::vector<T>& items, std::vector<Index>& order) {
  for (size_t start = 0; start < order.size(); ++start) {
    if (static_cast<size_t>(order[start]) == start) continue;
    T held = std::move(items[start]);
    size_t at = start;
    while (static_cast<size_t>(order[at]) != start) {
      const size_t from = static_cast<size_t>(order[at]);
      items[at] = std::move(items[from]);
      order[at] = static_cast<Index>(at);
      at = from;
    }
    items[at] = std::move(held);
    order[at] = static_cast<Index>(at);
  }
}

}  // namespace kob
