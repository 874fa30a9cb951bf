#pragma once
// The player's coins, tickets and socks as the framework sees them. The player record plugs its
// storage in through Hooks; without hooks the amounts live in memory (tests, tools). Every change
// made here is followed by "syncdata", so the record is saved where the change happens.
#include <functional>
#include <string>

namespace unpark {

enum class Currency { Coin, Ticket, Sock };

class Wallet {
 public:
  // "coin", "ticket", "sock"; false for anything else.
  static bool FromName(const std::string& name, Currency* out);
  static const char* Name(Currency c);

  struct Hooks {
    std::function<int(Currency)> get;
    // Store only; the wallet sends "syncdata" afterwards.
    std::function<void(Currency, int)> set;
    // After `set` stored an earned amount: the extra counters (socks: the daily and all-time totals).
    std::function<void(Currency, int)> earned;
    // The daily "coins were spent" flag.
    std::function<bool()> getSpentCoin;
    std::function<void(bool)> setSpentCoin;
    // The sock totals for the log line: daily, all-time.
    std::function<std::pair<int, int>()> sockTotals;
    // Told of every spend, after it is stored (analytics).
    std::function<void(Currency, int amount, const std::string& reason)> onSpend;
  };
  static void SetHooks(Hooks hooks);

  static int Get(Currency c);
  // Adds a reward; amount <= 0 does nothing.
  static void Credit(Currency c, int amount);
  // Takes the amount when there is enough: stores it, marks coins as spent today, tells the
  // observer and sends "syncdata". False (and nothing changes) when the player has too little.
  static bool Spend(Currency c, int amount, const std::string& reason = "");
  // Sets the daily spent flag if it is not set yet, and saves.
  static void MarkCoinSpent();
  static bool CoinSpent();
};

// The player's switches for music, sound and vibration (on by default until the record plugs in).
class PlayerSettings {
 public:
  enum class Key { Music, Sound, Vibration };
  struct Hooks {
    std::function<bool(Key)> get;
    std::function<void(Key, bool)> set;  // store only; Set sends "syncdata"
  };
  static void SetHooks(Hooks hooks);
  static bool Get(Key k);
  static void Set(Key k, bool on);
};

}  // namespace unpark
