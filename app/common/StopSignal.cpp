/*
 * The handler only sets a volatile sig_atomic_t, which is allowed inside a signal handler; the
 * loops poll it through StopRequested.
 */
#include "app/common/StopSignal.h"

#include <csignal>

namespace unpark {
namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool StopRequested() { return g_stop != 0; }

}  // namespace unpark
