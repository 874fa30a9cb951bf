#pragma once
// What plugs into what, in one place. The layers below the record only know hooks: the wallet,
// the settings switches and the sound follow the record; the board pulls its view of the record
// when it builds a level and hands back what it changed; the map store's current level is the
// record's; the start-up loads of templates, models and sounds are the window manager's, the level
// controller's and the sound manager's own; start-up starts the managers above the record; the
// level screens reach ads, analytics and the tutorial; start-up opens the game scene with them.
namespace unpark {

enum class WiringFor {
  Game,         // the start-up scene, the saved record and the game scene
  DirectLevel,  // one level opened straight away: no saved record, no level screens
};

// Call after the framework is installed and before a scene opens. Installing again replaces
// every hook with the same one.
void InstallWiring(WiringFor what);

}  // namespace unpark
