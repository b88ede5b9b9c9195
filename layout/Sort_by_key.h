// A stable sort of records by a 64-bit key, for the hidden lists of a generation: tens of
// thousands of items sorted in a few linear passes instead of n log n comparisons.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace tamvik {

// Sorts `items` by `key(item)` (a uint64_t), equal keys keeping their order: least
// significant digit first, a pass for each digit where some key has a bit. A short list
// is sorted in place.
template <class T, class Key> void Sort_by_key(std::span<T> items, Key key) {
    constexpr int Bits = 11;
    constexpr uint64_t Mask = (uint64_t{1} << Bits) - 1;
    const std::size_t n = items.size();
    if (n < 64) { // by insertion
        for (std::size_t i = 1; i < n; ++i) {
            const T item = items[i];
            const uint64_t k = key(item);
            std::size_t j = i;
            for (; j > 0 && k < key(items[j - 1]); --j)
                items[j] = items[j - 1];
            items[j] = item;
        }
        return;
    }
    if (n > std::numeric_limits<uint32_t>::max()) {
        std::stable_sort(items.begin(), items.end(),
                         [&key](const T &a, const T &b) { return key(a) < key(b); });
        return;
    }
    uint64_t used = 0; // the bits any key has
    for (const T &item : items)
        used |= key(item);
    // Room the passes write whole before they read it: left as the allocator gives it.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    struct Release {
        std::size_t Size;
        void operator()(T *p) const { std::allocator<T>().deallocate(p, Size); }
    };
    const std::unique_ptr<T, Release> scratch(std::allocator<T>().allocate(n), Release{n});
    T *from = items.data(), *to = scratch.get();
    std::array<uint32_t, Mask + 1> count;
    for (int shift = 0; shift < 64 && (used >> shift) != 0; shift += Bits) {
        if (((used >> shift) & Mask) == 0)
            continue; // the same digit everywhere
        count.fill(0);
        for (std::size_t i = 0; i < n; ++i)
            ++count[(key(from[i]) >> shift) & Mask];
        uint32_t sum = 0;
        for (uint32_t &c : count) {
            const uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[(key(from[i]) >> shift) & Mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        std::copy(from, from + n, items.data());
}

// Sorts each run of `items` alike in the high part of their keys (key >> Low_bits) on its
// own: what a sort by the high part leaves to do.
template <int Low_bits, class T, class Key> void Sort_runs_alike(std::span<T> items, Key key) {
    auto high = [&key](const T &item) { return key(item) >> Low_bits; };
    for (auto run = items.begin(); run != items.end();) {
        const uint64_t head = high(*run);
        const auto end =
            std::find_if(run + 1, items.end(), [&](const T &item) { return high(item) != head; });
        if (end - run > 1)
            Sort_by_key(std::span<T>(run, end), key);
        run = end;
    }
}

// The same sort with the passes over the high part of the keys only (key >> Low_bits), for
// keys whose low bits seldom decide: each run alike in the high part is then sorted on its own.
template <int Low_bits, class T, class Key> void Sort_by_key_high(std::span<T> items, Key key) {
    Sort_by_key(items, [&key](const T &item) { return key(item) >> Low_bits; });
    Sort_runs_alike<Low_bits>(items, key);
}

// Sorts a hidden list into the order of its items' text (their Sort_key): the passes go
// over the first two fields; the third seldom decides.
template <class T> void Sort_by_key(std::span<T> items) {
    constexpr int Third = 24; // the bits of the third field in a Sort_key
    Sort_by_key_high<Third>(items, [](const T &item) { return Sort_key_of(item); });
}
template <class T> void Sort_by_key(std::vector<T> &items) {
    Sort_by_key(std::span<T>(items));
}

} // namespace tamvik
