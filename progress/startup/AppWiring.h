#pragma once
// Plugs the player record and the real loads into the layers below, which only know hooks:
// the wallet and the settings switches read and write the record; the level controller's view of
// the record follows every saved change; the start-up loads of templates, models and sounds are
// the window manager's, the level controller's and the sound manager's own.
namespace unpark {

class AppWiring {
 public:
  // Idempotent; call after the framework is installed and before the start-up scene opens.
  static void InstallRecordHooks();
  // The board's view follows the record (not in a run that opens a level outside the progress).
  static void InstallBoardSync();
  static void InstallStartupLoads();
  // Copies the record's fields the board reads into its view (GameRecord).
  static void SyncBoardRecord();
};

}  // namespace unpark
