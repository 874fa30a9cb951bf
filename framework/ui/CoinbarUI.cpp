/*
 * Shows one currency amount and polls it from a timer callback registered in Start. Tick compares
 * the wallet with the last shown value and animates the difference, whoever caused it.
 */
#include "framework/ui/CoinbarUI.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"

namespace unpark {

void CoinbarUI::Start() {
  Currency c;
  if (!Wallet::FromName(type, &c)) {
    Log::Error("CoinbarUI: unknown type \"" + type + "\"");
    return;
  }
  // Set before the timer starts, so the first Tick does not animate from 0 up to the existing
  // balance.
  shown = Wallet::Get(c);
  if (Node* num = node()->FindChild("num"))
    if (auto* t = num->GetComponent<UIText>()) t->text = std::to_string(shown);
  UIBase::AddTime([this] { Tick(); }, 0, this, "up" + type + "bar_time");
}

void CoinbarUI::Tick() {
  Currency c;
  if (!Wallet::FromName(type, &c)) return;
  int now = Wallet::Get(c);
  if (now == shown) return;
  int d = now - shown;
  UIBase* ui = UIBase::Ins();
  Vec3 at = ui->WorldToScreenPoint(UIBase::UIWorldPosition(node()), "UICamera") + Vec3{-66, 36, 0};
  ui->ShowHintIcon(type, at, d, nullptr, 1, nullptr, 0.3f);
  UIBase::JumpNumber(0.5f, node()->FindChild("num"), shown, now, "");
  // Updated at once, not when the animation ends; otherwise the next Tick would announce the same
  // change again.
  shown = now;
  // Spending is recorded where it happens (Wallet::Spend); this catches any other decrease.
  if (c == Currency::Coin && d < 0) Wallet::MarkCoinSpent();
}

}  // namespace unpark
