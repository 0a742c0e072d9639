/*
 * Finds a card type's name in its EnumTraits table, giving "?" for a value not listed.
 */
#include "src/idle/IdleCardTypes.h"

namespace ink {

const char* ToString(IdleCardTypes value) {
    for (const auto& e : EnumTraits<IdleCardTypes>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
