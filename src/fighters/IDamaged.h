#pragma once

namespace ink {

// Something in the arena that breaks when a weapon (or anything else) hits it.
class IDamaged {
public:
    virtual ~IDamaged() = default;
    virtual void TryDamage() = 0;
};

}  // namespace ink
