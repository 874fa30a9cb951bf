/*
 * Keeps currency amounts and player switches in state looked up from the current World, and sends
 * each read or write to an installed hook or, failing that, to the in-memory copy. Credit and
 * Spend read the balance with Get, work out the new one and write it with Store. "syncdata" goes
 * out last, once amounts, flags and counters are settled, so a listener reads finished values.
 * Hooks are tested one at a time, so a partly filled Hooks mixes both storages.
 */
#include "framework/Wallet.h"

#include <map>

#include "engine/Log.h"
#include "framework/Amounts.h"
#include "engine/World.h"
#include "framework/LocalEvent.h"

namespace unpark {
namespace {

struct WalletState {
  Wallet::Hooks hooks;
  std::map<Currency, int> amounts{{Currency::Coin, 0}, {Currency::Ticket, 0}, {Currency::Sock, 0}};
  bool spentCoin = false;
  int dailySock = 0, sockSum = 0;
};
WalletState& W() { return World::Current().Get<WalletState>(); }

struct SettingsState {
  PlayerSettings::Hooks hooks;
  std::map<PlayerSettings::Key, bool> values{
      {PlayerSettings::Key::Music, true}, {PlayerSettings::Key::Sound, true}, {PlayerSettings::Key::Vibration, true}};
};
SettingsState& P() { return World::Current().Get<SettingsState>(); }

void Store(Currency c, int v) {
  if (W().hooks.set) W().hooks.set(c, v);
  else W().amounts[c] = v;
}

}  // namespace

bool Wallet::FromName(const std::string& name, Currency* out) {
  if (name == "coin") *out = Currency::Coin;
  else if (name == "ticket") *out = Currency::Ticket;
  else if (name == "sock") *out = Currency::Sock;
  else return false;
  return true;
}

const char* Wallet::Name(Currency c) {
  switch (c) {
    case Currency::Coin: return "coin";
    case Currency::Ticket: return "ticket";
    case Currency::Sock: return "sock";
  }
  // Reached by a value outside the enum, such as a bad cast.
  return "coin";
}

void Wallet::SetHooks(Hooks hooks) { W().hooks = std::move(hooks); }

int Wallet::Get(Currency c) { return W().hooks.get ? W().hooks.get(c) : W().amounts[c]; }

void Wallet::Credit(Currency c, int amount) {
  if (amount <= 0) return;
  Store(c, AddSaturated(Get(c), amount));
  // With an earned hook the sock totals are the hook's job, and the counters here stay untouched.
  // Without hooks, a first Credit of 5 socks logs 5 for all three numbers.
  if (W().hooks.earned) {
    W().hooks.earned(c, amount);
  } else if (c == Currency::Sock) {
    W().dailySock = AddSaturated(W().dailySock, amount);
    W().sockSum = AddSaturated(W().sockSum, amount);
  }
  if (c == Currency::Sock) {
    auto [daily, sum] = W().hooks.sockTotals ? W().hooks.sockTotals() : std::pair{W().dailySock, W().sockSum};
    Log::Info("dailySock:" + std::to_string(daily) + ",sockSum:" + std::to_string(sum) +
              ",sock:" + std::to_string(Get(Currency::Sock)));
  }
  LocalEvent::Send("syncdata");
}

bool Wallet::Spend(Currency c, int amount, const std::string& reason) {
  if (amount < 0) return false;
  // The balance is checked before the zero case, so spending 0 fails on a negative balance and
  // otherwise succeeds without storing, flagging or notifying.
  int have = Get(c);
  if (have < amount) return false;
  if (amount == 0) return true;
  Store(c, have - amount);
  if (c == Currency::Coin) {
    if (W().hooks.setSpentCoin) W().hooks.setSpentCoin(true);
    else W().spentCoin = true;
  }
  if (W().hooks.onSpend) W().hooks.onSpend(c, amount, reason);
  LocalEvent::Send("syncdata");
  return true;
}

bool Wallet::CoinSpent() { return W().hooks.getSpentCoin ? W().hooks.getSpentCoin() : W().spentCoin; }

void Wallet::MarkCoinSpent() {
  // A flag already set ends the call here, so repeated calls send no further "syncdata".
  if (CoinSpent()) return;
  if (W().hooks.setSpentCoin) W().hooks.setSpentCoin(true);
  else W().spentCoin = true;
  LocalEvent::Send("syncdata");
}

void PlayerSettings::SetHooks(Hooks hooks) { P().hooks = std::move(hooks); }
bool PlayerSettings::Get(Key k) { return P().hooks.get ? P().hooks.get(k) : P().values[k]; }

void PlayerSettings::Set(Key k, bool on) {
  if (P().hooks.set) P().hooks.set(k, on);
  else P().values[k] = on;
  LocalEvent::Send("syncdata");
}

}  // namespace unpark
