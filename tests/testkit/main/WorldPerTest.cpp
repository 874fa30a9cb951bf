// Every test starts in a World of its own and leaves nothing behind for the next one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/World.h"


namespace {

class WorldPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    world_ = std::make_unique<unpark::World>();
    scope_.emplace(*world_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    scope_.reset();
    world_.reset();
  }
  std::unique_ptr<unpark::World> world_;
  std::optional<unpark::World::Scope> scope_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
  return RUN_ALL_TESTS();
}
