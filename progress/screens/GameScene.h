#pragma once
// The game scene: the window manager's roots, the board with the level controller, the in-level
// screen, and the results screen hooked to the end of every level.
namespace unpark {

class Scene;

// Builds the scene "game"; the board builds the level of the record when it first starts.
void BuildGameScene(Scene& scene);
// Lets the templates name the level screens' behaviours.
void RegisterGameScreens();

}  // namespace unpark
