#pragma once
// C++ cannot list an enum's members, so every enum that EnumUtils works on declares them once, in
// declaration order, by specialising EnumTraits next to the enum:
//
//   enum class BotType { Easy, Medium, Hard, Tutorial };
//   template <>
//   struct ink::EnumTraits<BotType> {
//       static constexpr ink::EnumEntry<BotType> entries[] = {
//           {BotType::Easy, "Easy"}, {BotType::Medium, "Medium"}, {BotType::Hard, "Hard"},
//           {BotType::Tutorial, "Tutorial"}};
//   };
//
// Names are the member names as written (they appear in saved keys).
#include <string_view>

namespace ink {

template <typename T>
struct EnumEntry {
    T value;
    std::string_view name;
};

template <typename T>
struct EnumTraits;  // specialise with: static constexpr EnumEntry<T> entries[] = {...};

}  // namespace ink
