#pragma once
// The currency bar's template, "Screens/UniversalScreen": coins at the top left and gems at the top
// right inside the safe margins, each an icon with a tabular counter; the key row under them; a
// full-screen layer above everything for the flying icons; one fly animation per currency.
namespace ink {

void RegisterUniversalScreenPrefab();

}  // namespace ink
