/*
 * Exercises an event registry in which handlers are stored under an event name and told apart by
 * tag and owner. Most tests register recording handlers, send the event and compare the order of
 * the names collected. They fix what happens when handlers are added, removed or lose their owner,
 * also in the middle of a delivery, and when a one-shot handler sends or registers again from
 * inside its own call. The remaining tests cover how sent arguments are matched to a handler's
 * parameters by count and kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/EmAdType.h"
#include "framework/LocalEvent.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class LocalEventTest : public test::WorldTest {
 protected:
  std::vector<std::string> got;
  // A 0-argument handler that records who heard the event.
  std::function<void()> Rec(const std::string& who) {
    // The name is copied into the handler, since it runs long after Rec has returned.
    return [this, who] { got.push_back(who); };
  }
};

// For one event, tag and owner together identify a handler. A second registration of the same pair
// is ignored, so the first one keeps both its function and its one-shot or repeating nature.
TEST_F(LocalEventTest, OneHandlerPerOwnerAndTag) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  struct Case {
    const char* what;
    std::function<void()> setup;
    size_t handlers;
    std::vector<std::string> afterTwoSends;
  };
  Case cases[] = {
      {"same tag and owner twice",
       [&] {
         LocalEvent::On("e", "T::F", Rec("a1"), a);
         LocalEvent::On("e", "T::F", Rec("a2"), a);
       },
       1, {"a1", "a1"}},
      {"Once after On stays repeating",
       [&] {
         LocalEvent::On("e", "T::F", Rec("on"), a);
         LocalEvent::Once("e", "T::F", Rec("once"), a);
       },
       1, {"on", "on"}},
      {"On after Once stays one-shot",
       [&] {
         LocalEvent::Once("e", "T::F", Rec("once"), a);
         LocalEvent::On("e", "T::F", Rec("on"), a);
       },
       1, {"once"}},
      {"two owners",
       [&] {
         LocalEvent::On("e", "T::F", Rec("a"), a);
         LocalEvent::On("e", "T::F", Rec("b"), b);
       },
       2, {"a", "b", "a", "b"}},
      {"two tags", [&] {
         LocalEvent::On("e", "T::F", Rec("f"), a);
         LocalEvent::On("e", "T::G", Rec("g"), a);
       },
       2, {"f", "g", "f", "g"}},
      {"no owner twice",
       [&] {
         LocalEvent::On("e", "T::F", Rec("x"));
         LocalEvent::On("e", "T::F", Rec("y"));
       },
       1, {"x", "x"}},
      {"component owner is its node",
       [&] {
         // The component is looked up as its node, which makes the second call a duplicate of the
         // first.
         LocalEvent::On("e", "T::F", Rec("node"), a);
         LocalEvent::On("e", "T::F", Rec("comp"), a->GetOrAddComponent<_EventBehaviour>());
       },
       1, {"node", "node"}},
  };
  for (auto& k : cases) {
    // Clears what the previous case left; otherwise its handlers would make this case's
    // registrations duplicates.
    LocalEvent::Off("e", nullptr);
    got.clear();
    k.setup();
    EXPECT_EQ(LocalEvent::HandlerCount("e"), k.handlers) << k.what;
    LocalEvent::Send("e");
    // The second send is what separates a repeating handler from a one-shot one.
    LocalEvent::Send("e");
    EXPECT_EQ(got, k.afterTwoSends) << k.what;
  }
}

TEST_F(LocalEventTest, OffRemovesByTagOwnerOrBoth) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  struct Case {
    const char* what;
    std::function<void()> off;
    std::vector<std::string> left;
  };
  // A null owner in Off means any owner, not "registered without one": removing T::F that way
  // takes both aF and bF. Without a tag it empties the whole event, including the handler that has
  // no owner.
  Case cases[] = {
      {"tag of owner a", [&] { LocalEvent::Off("e", "T::F", a); }, {"aG", "bF", "free"}},
      {"every handler of a", [&] { LocalEvent::Off("e", a); }, {"bF", "free"}},
      {"tag of any owner", [&] { LocalEvent::Off("e", "T::F", nullptr); }, {"aG", "free"}},
      {"everything of the event", [&] { LocalEvent::Off("e", nullptr); }, {}},
      {"OffAll of a", [&] { LocalEvent::OffAll(a); }, {"bF", "free"}},
      {"unknown tag", [&] { LocalEvent::Off("e", "T::None", a); }, {"aF", "aG", "bF", "free"}},
      {"unknown event", [&] { LocalEvent::Off("nope", a); }, {"aF", "aG", "bF", "free"}},
  };
  for (auto& k : cases) {
    LocalEvent::Off("e", nullptr);
    got.clear();
    LocalEvent::On("e", "T::F", Rec("aF"), a);
    LocalEvent::On("e", "T::G", Rec("aG"), a);
    LocalEvent::On("e", "T::F", Rec("bF"), b);
    LocalEvent::On("e", "T::H", Rec("free"));
    // A second event with the same tag and owner shows that Off stays within its event while
    // OffAll does not.
    LocalEvent::On("other", "T::F", Rec("a-other"), a);
    k.off();
    LocalEvent::Send("e");
    EXPECT_EQ(got, k.left) << k.what;
    EXPECT_EQ(LocalEvent::HasEvent("e"), !k.left.empty()) << k.what;  // an emptied list leaves the map
    // Compares with the case's text above, so renaming that case means changing this line too.
    bool otherKept = std::string(k.what) != "OffAll of a";
    EXPECT_EQ(LocalEvent::HasEvent("other"), otherKept) << k.what;
  }
}

TEST_F(LocalEventTest, ADestroyedOwnerLeavesEveryEvent) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  LocalEvent::On("e1", "T::F", Rec("a1"), a);
  LocalEvent::Once("e2", "T::F", Rec("a2"), a);
  LocalEvent::On("e1", "T::F", Rec("b1"), b);
  a->Destroy();
  // Checked without running a frame: the handlers go as soon as Destroy is called.
  EXPECT_EQ(LocalEvent::HandlerCount("e1"), 1u);
  EXPECT_FALSE(LocalEvent::HasEvent("e2"));
  LocalEvent::Send("e1");
  LocalEvent::Send("e2");
  EXPECT_EQ(got, (std::vector<std::string>{"b1"}));

  // Registering on a destroyed owner drops the handler; Off with it removes nobody else's.
  LocalEvent::On("e1", "T::F", Rec("late"), a);
  // A destroyed owner must not be treated like a null one, which would match b's handler as well.
  LocalEvent::Off("e1", "T::F", a);
  LocalEvent::Off("e1", a);
  LocalEvent::OffAll(a);
  got.clear();
  LocalEvent::Send("e1");
  EXPECT_EQ(got, (std::vector<std::string>{"b1"}));
}

TEST_F(LocalEventTest, DeliveryIsInOrderOverASnapshot) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  // This handler runs first and changes the list while the send is still going through it, once
  // for each kind of change.
  LocalEvent::On("e", "T::First", [&] {
    got.push_back("first");
    LocalEvent::On("e", "T::Added", Rec("added"), a);
    LocalEvent::Off("e", "T::Removed", a);
    b->Destroy();
  }, a);
  LocalEvent::On("e", "T::Removed", Rec("removed"), a);
  LocalEvent::On("e", "T::OfB", Rec("ofB"), b);
  LocalEvent::On("e", "T::Last", Rec("last"));
  LocalEvent::Send("e");
  // Removed during the delivery: still called. Owner destroyed during it: skipped. Added: not yet.
  EXPECT_EQ(got, (std::vector<std::string>{"first", "removed", "last"}));
  got.clear();
  LocalEvent::Off("e", "T::First", a);
  LocalEvent::Send("e");
  // "added" comes last because new handlers go to the end, after those that were registered before
  // the first send.
  EXPECT_EQ(got, (std::vector<std::string>{"last", "added"}));
}

TEST_F(LocalEventTest, OneShotHandlersRunOnceEvenWhenTheSendIsReentered) {
  Node* a = Node::Create("a");
  int depth = 0;
  LocalEvent::Once("e", "T::Once", [&] {
    got.push_back("once");
    // The one-shot is removed before it is called, so the nested send reaches only "always". The
    // outer send then goes on to "always", and the second send adds the third. The depth counter
    // prevents endless recursion if the removal ever came later.
    if (depth++ == 0) LocalEvent::Send("e");
  }, a);
  LocalEvent::On("e", "T::Always", Rec("always"), a);
  LocalEvent::Send("e");
  LocalEvent::Send("e");
  EXPECT_EQ(got, (std::vector<std::string>{"once", "always", "always", "always"}));
  EXPECT_EQ(LocalEvent::HandlerCount("e"), 1u);

  // A one-shot with no owner goes the same way.
  got.clear();
  LocalEvent::Once("free", "T::Once", Rec("free"));
  LocalEvent::Send("free");
  LocalEvent::Send("free");
  EXPECT_EQ(got, (std::vector<std::string>{"free"}));
  EXPECT_FALSE(LocalEvent::HasEvent("free"));
}

TEST_F(LocalEventTest, AOneShotHandlerCanRegisterItselfAgainWhileRunning) {
  Node* a = Node::Create("a");
  // Captures itself by reference, so it has to outlive the sends below. Registering again works
  // because the running one-shot has already left the list; otherwise the new one would be dropped
  // as a duplicate and the ticks would stop after the first.
  std::function<void()> arm = [&] {
    LocalEvent::Once("start_remain_time", "TopBar::StartTimer", [&] {
      got.push_back("tick");
      arm();
    }, a);
  };
  arm();
  for (int i = 0; i < 3; ++i) LocalEvent::Send("start_remain_time");
  EXPECT_EQ(got, (std::vector<std::string>{"tick", "tick", "tick"}));
  // The last tick armed one more handler that has not run yet.
  EXPECT_EQ(LocalEvent::HandlerCount("start_remain_time"), 1u);
}

template <size_t... I>
auto SumHandler(std::index_sequence<I...>, int* out) {
  // The comma expression turns each index into the type int, giving a handler with exactly as many
  // int parameters as there are indexes. The sum starts at 1000, so a handler without parameters
  // also leaves a mark that differs from the initial -1.
  return [out](decltype(I, int())... v) { *out = (1000 + ... + v); };
}
template <size_t... I>
void SendInts(const std::string& e, std::index_sequence<I...>) {
  // Sends 1, 2 and so on up to the number of indexes.
  LocalEvent::Send(e, int(I + 1)...);
}
template <size_t N>
void RegisterArity(int* results) {
  // The arity is part of the tag, which lets handlers without an owner exist side by side under
  // one event.
  LocalEvent::On("e", "Arity" + std::to_string(N), SumHandler(std::make_index_sequence<N>{}, &results[N]));
}

TEST_F(LocalEventTest, OnlyTheHandlerOfTheSentArityRunsTheOthersLogAnError) {
  int results[10];
  [&]<size_t... N>(std::index_sequence<N...>) { (RegisterArity<N>(results), ...); }(std::make_index_sequence<10>{});
  [&]<size_t... N>(std::index_sequence<N...>) {
    // Takes the count as an integral_constant, because it is needed at compile time to build the
    // argument list.
    auto check = [&](auto n) {
      constexpr size_t kArgs = decltype(n)::value;
      std::fill(std::begin(results), std::end(results), -1);
      LogCapture cap;
      SendInts("e", std::make_index_sequence<kArgs>{});
      for (size_t h = 0; h < 10; ++h) {
        // With three arguments the matching handler stores 1000 + 1 + 2 + 3 = 1006, and the others
        // keep -1.
        int want = h == kArgs ? 1000 + int(kArgs * (kArgs + 1) / 2) : -1;
        EXPECT_EQ(results[h], want) << kArgs << " arguments, handler of arity " << h;
      }
      // One error for each of the nine handlers that did not fit; a mismatch does not stop the
      // delivery to the rest.
      EXPECT_EQ(cap.errors, std::vector<std::string>(9, "e 参数数量错误")) << kArgs;
    };
    (check(std::integral_constant<size_t, N>{}), ...);
  }(std::make_index_sequence<10>{});
}

TEST_F(LocalEventTest, SyncdataWithAnArgumentSkipsItsZeroArgumentHandler) {
  int saved = 0;
  LocalEvent::On("syncdata", "DataManager::OnSync", [&] { ++saved; }, Node::Create("DataManager"));
  LogCapture cap;
  LocalEvent::Send("syncdata", 1);
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(cap.HasError("syncdata 参数数量错误"));
  // The mismatch only skipped the handler, which is still registered and runs when the count is
  // right.
  LocalEvent::Send("syncdata");
  EXPECT_EQ(saved, 1);
}

enum class Mode { A, B, C };

TEST_F(LocalEventTest, EveryArgumentKindArrivesByPosition) {
  bool b = false;
  int i = 0;
  std::string s;
  Vec2 v2;
  Vec3 v3;
  EmAdType ad = EmAdType::BANNER;
  // Starts with a number, so the check below proves that the nullptr arrived and was stored as
  // monostate. The other variables also start with values that differ from those sent.
  EventArg none = 1;
  std::vector<int> list;
  Mode m = Mode::A;
  LocalEvent::On("all", "T::All",
                 [&](bool b_, int i_, std::string s_, Vec2 v2_, Vec3 v3_, EmAdType ad_, EventArg none_,
                     const std::vector<int>& list_, Mode m_) {
                   b = b_, i = i_, s = s_, v2 = v2_, v3 = v3_, ad = ad_, none = none_, list = list_, m = m_;
                 });
  // The string literal reaches the handler as a std::string, and an enum declared only in this
  // test passes through as well.
  LocalEvent::Send("all", true, -7, "start", Vec2{1, 2}, Vec3{3, 4, 5}, EmAdType::REWARD, nullptr,
                   std::vector<int>{4, 5, 6}, Mode::C);
  EXPECT_TRUE(b);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(s, "start");
  EXPECT_EQ(v2, (Vec2{1, 2}));
  EXPECT_EQ(v3, (Vec3{3, 4, 5}));
  EXPECT_EQ(ad, EmAdType::REWARD);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(none));
  EXPECT_EQ(list, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(m, Mode::C);

  // The right count but the wrong kind: skipped and reported.
  LogCapture cap;
  int calls = 0;
  LocalEvent::On("int", "T::Int", [&](int) { ++calls; });
  LocalEvent::Send("int", "text");
  EXPECT_EQ(calls, 0);
  // Requires some error but leaves its wording open.
  EXPECT_FALSE(cap.errors.empty());
}

TEST_F(LocalEventTest, SendingOrRemovingWhatNobodyListensToDoesNothing) {
  LogCapture cap;
  LocalEvent::Send("nobody");
  LocalEvent::Send("nobody", 1, 2);
  LocalEvent::Off("nobody", "T::F", nullptr);
  LocalEvent::OffAll(Node::Create("a"));
  // Having no listener is normal and must not be reported as a wrong argument count.
  EXPECT_TRUE(cap.errors.empty());
  // Sending must not leave an empty entry behind for the name.
  EXPECT_FALSE(LocalEvent::HasEvent("nobody"));
}

}  // namespace
}  // namespace unpark
