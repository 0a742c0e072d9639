#pragma once

namespace ink {

// Strength of the pulse a breaking obstacle asks of the haptics package.
enum class HapticImpactType : int { Light = 0, Medium = 1, Heavy = 2 };

}  // namespace ink
