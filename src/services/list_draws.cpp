/*
 * Draws entries without reusing a position, and finds a value by linear search.
 */
#include "services/list_draws.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

std::optional<std::vector<int>> MyRandom(engine::Random& random, const std::vector<int>& nums, int count) {
    if (static_cast<int>(nums.size()) < count) {
        engine::logError("要取的个数大于数组长度！");
        return std::nullopt;
    }
    std::vector<int> positions(nums.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i);
    std::vector<int> result;
    // A negative count passes the size check and gives an empty list; the clamp keeps it from
    // becoming a huge reserve.
    result.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int c = 0; c < count; ++c) {
        int r = random.range(0, static_cast<int>(positions.size()));
        result.push_back(nums[static_cast<size_t>(positions[static_cast<size_t>(r)])]);
        // Drops the used position, not the value: {7, 8, 9} with r = 1 twice gives 8, then 9,
        // while duplicates in nums can both come out.
        positions.erase(positions.begin() + r);
    }
    return result;
}

int getIndex(int num, const std::vector<int>& arr) {
    for (size_t i = 0; i < arr.size(); ++i)
        if (arr[i] == num) return static_cast<int>(i);
    return -1;
}
