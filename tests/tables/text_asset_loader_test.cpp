// Text assets answer on a later frame, only to an owner still there.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/TextAssetLoader.h"
#include "tests/tables/tables_fixture.h"

using namespace unpark;

namespace {

class TextAssetLoaderTest : public test::TablesWorldTest {};

TEST_F(TextAssetLoaderTest, AnswersOnALaterFrameWithEitherSlash) {
  std::vector<std::string> got;
  // Three spellings of a path: a backslash, a slash, and a doubled slash with a dot and an
  // extension. The asset's name comes back as it was asked for, not in a tidied form, and the
  // answers keep the order of the requests.
  for (const char* name : {"config\\mapJson", "config/skin", "config//./task.csv"})
    TextAssetLoader::LoadTextAsync(name, nullptr, [&](std::optional<TextAsset> a) {
      // ASSERT leaves only this callback, which is enough to keep an empty answer from being read
      // below.
      ASSERT_TRUE(a);
      got.push_back(a->name + " " + std::to_string(a->text.size() > 0));
    });
  EXPECT_TRUE(got.empty());
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"config\\mapJson 1", "config/skin 1", "config//./task.csv 1"}));
}

// A request made while the behaviours run still waits for the next frame.
TEST_F(TextAssetLoaderTest, ARequestDuringAFrameWaitsForTheNext) {
  struct Asker : Behaviour {
    int64_t askedOn = -1, answeredOn = -1;
    void Update(float) override {
      // Asks once, so later frames do not overwrite the frame number that the answer is compared
      // with.
      if (askedOn >= 0) return;
      askedOn = Time::frameCount();
      TextAssetLoader::LoadTextAsync("config/slot", this, [this](std::optional<TextAsset>) { answeredOn = Time::frameCount(); });
    }
  };
  Asker* a = Node::Create("asker")->AddComponent<Asker>();
  Frames(3);
  EXPECT_GT(a->askedOn, 0);
  EXPECT_EQ(a->answeredOn, a->askedOn + 1);
}

TEST_F(TextAssetLoaderTest, DroppedWhenTheOwnerIsGoneOrInactive) {
  Node* gone = Node::Create("gone");
  Node* hidden = Node::Create("hidden");
  Node* kept = Node::Create("kept");
  Node* goneBefore = Node::Create("goneBefore");
  // Destroyed before its request is made, while gone is destroyed and hidden switched off between
  // request and answer. That leaves kept as the one owner to call.
  goneBefore->Destroy();
  int calls = 0;
  auto count = [&](std::optional<TextAsset>) { ++calls; };
  TextAssetLoader::LoadTextAsync("config/skin", gone, count);
  TextAssetLoader::LoadTextAsync("config/skin", hidden, count);
  TextAssetLoader::LoadTextAsync("config/skin", goneBefore, count);
  TextAssetLoader::LoadTextAsync("config/skin", kept, count);
  gone->Destroy();
  hidden->SetActive(false);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(TextAssetLoaderTest, MissingAndEscapingNamesAnswerNoneAndLog) {
  struct Case {
    const char* name;
    const char* logLine;
  } cases[] = {
      {"config/nothing", "LoadAsync found nothing at: config/nothing"},
      {"config\\..\\..\\data\\broken\\config\\skin", "LoadAsync refused (outside the assets root): "},
      {"/etc/passwd", "LoadAsync refused (outside the assets root): /etc/passwd"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each name, so an error from an earlier case cannot satisfy this one.
    LogCapture log;
    // Two flags tell an answer with no asset from no answer at all.
    bool answered = false, none = false;
    TextAssetLoader::LoadTextAsync(c.name, nullptr, [&](std::optional<TextAsset> a) {
      answered = true;
      none = !a;
    });
    Frames(1);
    EXPECT_TRUE(answered) << c.name;
    EXPECT_TRUE(none) << c.name;
    EXPECT_TRUE(log.HasError(c.logLine)) << c.name;
  }
}

}  // namespace
