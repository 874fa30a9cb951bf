#pragma once
// Plugs the level screens into the managers above the record (ads, analytics, tutorial) and hands
// AppSetup the game scene's builder. Called once before AppSetup::StartGame.
namespace unpark {

void InstallGameScene();

}  // namespace unpark
