#pragma once
// Registers the templates of sound, haptics and the currency fly animation.
namespace ink {

void RegisterFxContent();

}  // namespace ink
