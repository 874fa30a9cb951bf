#pragma once
// The seasonal sock shop on the record: what each row sells, whether it is sold out, buying it,
// the time left in the event and the daily sock bar.
#include <cstdint>
#include <string>

namespace unpark {

class UserData;
struct ChristmasData;

namespace rules {

enum class SockRowKind { Coin, Ticket, Skin, None };
SockRowKind SockRowKindOf(const ChristmasData& row);

// Coin rows all count against one bought counter and ticket rows against another.
bool SockRowSoldOut(const UserData& u, const ChristmasData& row);
// Buys left for a coin or ticket row (never below 0); 0 for the others.
int32_t SockRowRemaining(const UserData& u, const ChristmasData& row);

enum class SockBuy { NotEnough, SoldOut, Coin, Ticket, Skin };
// Takes `needSock` socks and pays the row; a skin row's skin is owned when this returns (`rarity`
// is its quality). Nothing changes on NotEnough or SoldOut.
SockBuy BuySockRow(UserData& u, const ChristmasData& row, int32_t rarity);

// The event's time left from the start of today: whole days and then whole hours. Both 0 when
// the end has come.
struct TimeLeft {
  int64_t days = 0, hours = 0;
};
TimeLeft SeasonTimeLeft(int64_t endLocalMs, int64_t nowLocalMs);
// "(<label>:<d>D <h>H)" with the parts that are at least 1; empty when nothing is left.
std::string SeasonSubtitle(const TimeLeft& t, const std::string& label);

// The daily bar: collected today out of the daily cap, 0 to 1.
float DailySockFill(const UserData& u);

}  // namespace rules
}  // namespace unpark
