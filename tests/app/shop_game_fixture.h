#pragma once
// The whole game, headless, in a data folder of its own with an injected wall clock: start-up,
// the level screen, the automatic player to win levels, and the skin, slot and home screens
// reached as their buttons open them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/common/AppSetup.h"
#include "app/common/Autoplay.h"
#include "board/Game.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#include "progress/screens/HomeUI.h"
#include "progress/screens/RewardUI.h"
#include "progress/screens/SkinUI.h"
#include "progress/screens/SlotUI.h"

namespace unpark::test {

inline Game* FindGame() {
  Node* board = Scenes::Active().FindRoot("board");
  return board ? board->GetComponent<Game>() : nullptr;
}

class ShopGame {
 public:
  static constexpr int64_t kHour = 3600000, kDay = 86400000;
  explicit ShopGame(const std::string& dir) {
    std::string err;
    ok_ = AppSetup::Init("unpark", dir, 7, &err);
    EXPECT_TRUE(ok_) << err;
    clock = std::make_shared<FixedClock>(int64_t{20000} * kDay + 9 * kHour);
    Clock::SetWall(clock);
    Engine::Get().SetBackend(&backend);
    AppSetup::StartGame();
    ok_ = ok_ && Until([] { return FindGame() != nullptr; }, 6000) && Settle();
  }
  ~ShopGame() {
    Engine::Get().SetBackend(nullptr);
    AppSetup::Shutdown();
    Clock::SetWall(nullptr);
  }
  bool ok() const { return ok_; }
  UserData& u() const { return *UserData::user; }
  UIBase* ui() const { return UIBase::Ins(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Engine::Get().RunFrame(1.0f / 60.0f);
      if (driver_) driver_->Tick();
    }
  }
  bool Until(const std::function<bool()>& cond, int max = 1200) {
    for (int i = 0; i < max; ++i) {
      if (cond()) return true;
      Frames(1);
      if (i % 16 == 0) std::this_thread::yield();
    }
    return cond();
  }
  // Nothing on the way: no pop-up, no lock, no page moving.
  bool Settle() { return Until([this] { return !ui()->GetCurPOPWin() && !ui()->IsTouchLock(); }); }

  // The automatic player wins levels until `done` holds at the start of a level.
  bool WinUntil(const std::function<bool()>& done, int maxLevels = 60) {
    driver_ = std::make_unique<AutoplayDriver>(maxLevels);
    bool met = Until([&] { return done() || driver_->Done(); }, 60 * 60 * 40);
    driver_.reset();
    return met && done() && Settle();
  }

  template <typename T>
  T* OpenPage(const char* tpl) {
    ui()->MoveWinAinm(tpl, true);
    T* page = nullptr;
    Until([&] {
      Node* c = ui()->GetCurMoveContent();
      Node* p = c && c->childCount() > 0 ? c->child(0) : nullptr;
      page = p ? p->GetComponent<T>() : nullptr;
      return page && !ui()->IsTouchLock();
    });
    return page;
  }
  // Answers a reward window if one shows, and waits for everything to settle.
  void AnswerRewards() {
    for (int i = 0; i < 600; ++i) {
      Node* c = ui()->GetCurPOPContent();
      if (RewardUI* r = c ? c->GetComponent<RewardUI>() : nullptr; r && !ui()->IsTouchLock()) r->OnOKBtn();
      if (!ui()->GetCurPOPWin() && !ui()->IsTouchLock()) return;
      Frames(1);
    }
  }

  HeadlessBackend backend{1.0f / 60.0f, 720, 1280};
  std::shared_ptr<FixedClock> clock;

 private:
  bool ok_ = false;
  std::unique_ptr<AutoplayDriver> driver_;
};

inline std::string FreshDir(const std::string& what) {
  auto dir = std::filesystem::temp_directory_path() / ("unpark_" + what + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace unpark::test
