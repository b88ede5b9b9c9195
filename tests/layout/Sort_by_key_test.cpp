// The linear sort of the hidden lists against the library's sort, on lists short and long,
// with keys that fill few or many of their bits, alike or all different.
#include "layout/Hole_lists.h"
#include "layout/Sort_by_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tamvik;

TEST(Sort_by_key, orders_hidden_lists_as_their_text_sorts) {
    const struct {
        std::size_t size;
        int32_t times; // times drawn from 0 .. times - 1
        int16_t tracks;
        int32_t length;
    } cases[] = {
        {0, 10, 1, 1},
        {1, 10, 1, 1},
        {255, 1000, 30, 500},
        {256, 1000, 30, 500},
        {5000, 1, 1, 1},                    // every item alike
        {5000, 10, 3, 2},                   // long runs alike in the first two fields
        {20000, 9'999'999, 999, 9'999'999}, // every field to its widest
        {20000, 600'000, 60, 4000},
    };
    std::mt19937 random(7);
    for (const auto &c : cases) {
        std::vector<Hole_record> holes(c.size);
        for (Hole_record &h : holes) {
            h.Start = static_cast<int32_t>(random() % static_cast<uint32_t>(c.times));
            h.Piste = static_cast<int16_t>(random() % static_cast<uint32_t>(c.tracks));
            h.End = std::min<int32_t>(
                9'999'999,
                h.Start + static_cast<int32_t>(random() % static_cast<uint32_t>(c.length)));
        }
        std::vector<Hole_record> expected = holes;
        std::sort(expected.begin(), expected.end());
        Sort_by_key(holes);
        EXPECT_EQ(holes, expected) << c.size << " holes over " << c.times << " ms";
    }
}

TEST(Sort_by_key, keeps_items_of_equal_keys_in_their_order) {
    // A few hundred keys among thousands of items: their bits in the high digit only (the
    // other passes skipped), or one bit in every byte (every pass made).
    for (const int step : {64, 8}) {
        struct Item {
            uint64_t Key;
            std::size_t Index;
        };
        std::mt19937_64 random(3);
        std::vector<Item> items(3000);
        for (std::size_t i = 0; i < items.size(); ++i) {
            uint64_t key = step == 64 ? (random() % 64) << 58 : 0;
            for (int bit = 0; step < 64 && bit < 64; bit += step)
                key |= (random() % 2) << bit;
            items[i] = {key, i};
        }
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Item &a, const Item &b) { return a.Key < b.Key; });
        // The passes over all the key, and over its high part with the runs sorted after.
        std::vector<Item> high = items;
        Sort_by_key(std::span<Item>(items), [](const Item &item) { return item.Key; });
        Sort_by_key_high<20>(std::span<Item>(high), [](const Item &item) { return item.Key; });
        for (std::size_t i = 0; i < items.size(); ++i) {
            ASSERT_TRUE(items[i].Key == expected[i].Key && items[i].Index == expected[i].Index)
                << step << ": " << i;
            ASSERT_TRUE(high[i].Key == expected[i].Key && high[i].Index == expected[i].Index)
                << step << ": " << i;
        }
    }
}
