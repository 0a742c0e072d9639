#pragma once
// Registers the templates of sound, haptics and the currency fly animation with its currency bar.
namespace ink {

void RegisterFxContent();

}  // namespace ink
