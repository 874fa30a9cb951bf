#include "tests/testkit/TestWorld.h"

namespace unpark::test {

void WorldTest::SetUp() {
  Framework::ResetForTests();
  Engine::Get().SetBackend(&backend);
}

void WorldTest::TearDown() {
  Engine::Get().SetBackend(nullptr);
  Framework::ResetForTests();
}

void WorldTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().RunFrame(backend.step);
}

}  // namespace unpark::test
