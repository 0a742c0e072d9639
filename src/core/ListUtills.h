#pragma once
// ListUtills: index and element helpers over any sized collection (vector, array, deque, span...).
// Random choices use the program's one random source (eng::Random).
//
// An empty collection has no index or element to give: the index helpers return -1 (ByRemainder also
// logs an error, as callers are not meant to pass one), the element getters log an error and return
// a default value.
#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace ink {

struct ListUtills {
    template <typename C>
    using ValueOf = std::ranges::range_value_t<C>;

    // index clamped to [0, count - 1].
    template <typename C>
    static int ClampIndex(const C& collection, int index) {
        const int count = Count(collection);
        if (count == 0) return -1;
        return index < 0 ? 0 : index >= count ? count - 1 : index;
    }
    // One step of wrap: 0 past the end, the last index before the start.
    template <typename C>
    static int ClampIndexCircle(const C& collection, int index) {
        const int count = Count(collection);
        if (count == 0) return -1;
        if (index >= count) return 0;
        if (index < 0) return count - 1;
        return index;
    }
    // |index| modulo count.
    template <typename C>
    static int ClampIndexByRemainder(const C& collection, int index) {
        const int count = Count(collection);
        if (count == 0) {
            eng::Log::Error("ClampIndexByRemainder: the collection is empty; there is no index");
            return -1;
        }
        const std::int64_t magnitude = index < 0 ? -static_cast<std::int64_t>(index) : index;
        return static_cast<int>(magnitude % count);
    }

    template <typename C>
    static ValueOf<C> GetRandomElement(const C& list) {
        const int count = Count(list);
        if (count == 0) return Missing<C>("GetRandomElement");
        return *std::next(std::ranges::begin(list), eng::Random::Range(0, count));
    }
    // A random element that is not equal to excludedElement.
    template <typename C>
    static ValueOf<C> GetRandomElement(const C& list,
                                       const std::type_identity_t<ValueOf<C>>& excludedElement) {
        return RandomWhere(list, [&](const ValueOf<C>& v) { return !(v == excludedElement); });
    }
    // A random element equal to none of excludedElements.
    template <typename C, std::ranges::range E>
    requires std::equality_comparable_with<ValueOf<C>, std::ranges::range_value_t<E>>
    static ValueOf<C> GetRandomElement(const C& list, const E& excludedElements) {
        return RandomWhere(list, [&](const ValueOf<C>& v) {
            for (const auto& e : excludedElements)
                if (v == e) return false;
            return true;
        });
    }

    // In place: for i from count down to 2, j uniform in [0, i), i decreases by one, swap j and i.
    template <typename C>
    static void Shuffle(C& list) {
        auto first = std::ranges::begin(list);
        int i = Count(list);
        while (i > 1) {
            const int j = eng::Random::Range(0, i);
            --i;
            using std::swap;
            swap(*std::next(first, j), *std::next(first, i));
        }
    }

    template <typename C>
    static ValueOf<C> LastItem(const C& list) {
        if (Count(list) == 0) return Missing<C>("LastItem");
        return *std::prev(std::ranges::end(list));
    }
    template <typename C>
    static ValueOf<C> LastItemOrDefault(const C& list, const std::type_identity_t<ValueOf<C>>& defaultValue) {
        if (Count(list) == 0) return defaultValue;
        return *std::prev(std::ranges::end(list));
    }

    // selector(element) -> text; the texts joined with separator.
    template <typename C, typename Selector>
    static std::string ToJoinedString(const C& list, Selector&& selector, std::string_view separator) {
        std::string out;
        bool first = true;
        for (const auto& element : list) {
            if (!first) out += separator;
            first = false;
            out += std::string(selector(element));
        }
        return out;
    }

private:
    template <typename C>
    static int Count(const C& collection) {
        return static_cast<int>(std::distance(std::begin(collection), std::end(collection)));
    }
    template <typename C>
    static ValueOf<C> Missing(const char* what) {
        eng::Log::Error("{}: the collection has no element; a default value is used", what);
        return ValueOf<C>{};
    }
    template <typename C, typename Keep>
    static ValueOf<C> RandomWhere(const C& list, Keep&& keep) {
        std::vector<const ValueOf<C>*> candidates;
        for (const auto& v : list)
            if (keep(v)) candidates.push_back(&v);
        if (candidates.empty()) return Missing<C>("GetRandomElement");
        return *candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
    }
};

}  // namespace ink
