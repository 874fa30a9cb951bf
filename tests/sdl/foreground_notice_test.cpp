/*
 * Pushes events through SDL's real queue into SdlBackend::PollInput and counts the onForeground
 * calls. No window is opened; the events are built by hand.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"

namespace unpark::test {
namespace {

SDL_Event Window(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  return ev;
}

SDL_Event App(Uint32 type) {
  SDL_Event ev{};
  ev.type = type;
  return ev;
}

// Only a return from being put away counts, once per return; focus changes and a first show do not.
TEST(ForegroundNotice, ComesOncePerReturnFromTheBackground) {
  // The event subsystem is enough here, and it must be running before anything is pushed.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  struct Case {
    std::string what;
    std::vector<SDL_Event> events;
    int notices;
  };
  // A return uses up the put-away state: after one minimise, restored gives the notice and the
  // shown that follows gives none. Hiding again arms it anew, hence 2.
  const std::vector<Case> cases = {
      {"first show", {Window(SDL_WINDOWEVENT_SHOWN)}, 0},
      {"focus lost and gained", {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, 0},
      {"minimised, restored", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, 1},
      {"restored and shown after one minimise",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_SHOWN)}, 1},
      {"hidden, shown, hidden, shown",
       {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_HIDDEN),
        Window(SDL_WINDOWEVENT_SHOWN)},
       2},
      {"the system's background notice", {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh backend per case keeps a put-away state from leaking into the next.
    SdlBackend backend;
    int notices = 0;
    backend.onForeground = [&] { ++notices; };
    // Copied because SDL_PushEvent takes a non-const pointer.
    for (SDL_Event ev : c.events) {
      ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
      backend.PollInput();
    }
    EXPECT_EQ(notices, c.notices);
  }
  SDL_Quit();
}

}  // namespace
}  // namespace unpark::test
