#pragma once
// SIGTERM and SIGINT ask the run to stop: every frame loop checks StopRequested and leaves by its
// normal path, which writes the pending save. The flag is the process's, as signals are.
namespace unpark {

void InstallStopSignals();
bool StopRequested();

}  // namespace unpark
