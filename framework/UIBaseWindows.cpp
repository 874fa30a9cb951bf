// The pop-up slot, the sliding-page slot and the slides between pages.
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {
namespace {

// Runs two window slots under the ui layer, one for a pop-up and one for a sliding page. Opening
// prepares the slot's frame, loads the prefab and brings the content in; closing takes it out,
// destroys the frame and then calls the collected callbacks. Each slot has a generation number
// that late loads and ended animations compare with their own, so they cannot touch a newer
// window. Animations hold a counted touch lock, and watches polled from Update release it if the
// tweens stop early.
constexpr const char* kPopLock = "popwinainm";
// A name of its own, so that the end of a pop-up animation cannot release the lock a page slide
// still holds.
constexpr const char* kMoveLock = "nodemoveainm";
constexpr const char* kCloserTag = "UIBase::_OnCloseMoveWin";

// The backdrop covers the whole screen, the banner strip included, so nothing under the window takes
// a press; only the window's content is raised clear of the banner.
void SizeBg(Node* win, int w, int h) {
  if (Node* bg = win ? win->FindChild("bg") : nullptr) {
    if (auto* rt = bg->GetComponent<RectTransform>()) rt->sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    // Cancels the window's own offset: a window raised by 175 puts its backdrop at -175, back at
    // the layer's origin.
    bg->localPosition = {-win->localPosition.x, -win->localPosition.y, 0};
  }
}

std::function<bool()> AliveOf(Sequence s) {
  return [s] { return s.IsActive(); };
}
std::function<bool()> AliveOf(Tween t) {
  return [t] { return t.IsActive(); };
}

// The timer belongs to the backdrop and takes 0.3 s, the same as a page slide, so both end
// together.
void FadeBg(Node* bg, bool in) {
  auto* img = bg ? bg->GetComponent<UIImage>() : nullptr;
  if (!img) return;
  CompRef<UIImage> ref(img);
  UIBase::AddTimePr(
      [ref, in](float p) {
        if (UIImage* i = ref.get()) i->alpha = in ? p : 1 - p;
      },
      0.3f, bg);
}

}  // namespace

// done is shared with onEnd: an animation that ends normally sets it, and the entry is then
// removed without a second call.
void UIBase::_Watch(std::vector<std::function<bool()>> alive, std::shared_ptr<bool> done,
                    std::function<void()> onEnd) {
  watches_.push_back({std::move(alive), std::move(done), std::move(onEnd)});
}

void UIBase::_RunWatches() {
  if (watches_.empty()) return;
  // The ended entries are called after the walk, because onEnd may start another animation and add
  // to watches_ while it is being iterated.
  std::vector<_WatchEntry> ended;
  for (auto it = watches_.begin(); it != watches_.end();) {
    bool anyAlive = false;
    for (auto& a : it->alive) anyAlive = anyAlive || a();
    if (*it->done || !anyAlive) {
      if (!*it->done) ended.push_back(std::move(*it));
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
  // Tweens that were stopped without completing still end their group.
  for (auto& w : ended)
    if (!*w.done && w.onEnd) w.onEnd();
}

// --- pop window ---

void UIBase::ShowPOPWin(const std::string& winPath, NodeFunc funcFront, NodeFunc funcBack, bool notAinm,
                        bool notBg) {
  // A dialog that is still shrinking away is finished now, so that its end does not take the new one.
  if (popClosing_) _FinishPOPClose();
  Node* ui = GetCurUI();
  if (!ui) {
    Log::Error("ShowPOPWin: no windows layer for " + winPath);
    return;
  }
  Node* win = GetCurPOPWin();
  // An open dialog is replaced inside the same frame: only its content is destroyed, and the
  // backdrop stays.
  if (win) {
    win->SetActive(true);
    if (Node* old = GetCurPOPContent()) old->Destroy();
  } else {
    win = _Instantiate("popwin", ui);
    if (!win) return;
    win->name = "popwin";
    win->localPosition = {0, bannerHeight, 0};
    SizeBg(win, uiwidth, uiheight);
  }
  if (Node* bg = win->FindChild("bg")) bg->SetActive(!notBg);
  // If one dialog takes number 5 and another opens with 6 while the first is loading, the first
  // one's prefab arrives, finds 5 is not 6 and is dropped.
  int gen = ++popGen_;
  NodeRef winRef(win);
  LoadAsync<Prefab>(winPath, [this, gen, winRef, funcFront, funcBack, notAinm](std::shared_ptr<const Prefab> p) {
    Node* w = winRef.get();
    // Closed, or replaced by a later dialog, while loading.
    if (!w || gen != popGen_ || !p) return;
    Node* content = p->Instantiate(w);
    if (!content) return;
    content->name = "popcontent";
    // With a banner of 175 the frame is at 175 and the content at -87.5 inside it, so the content
    // ends up 87.5 above the layer's centre.
    content->localPosition = {0, -0.5f * bannerHeight, 0};
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // A screen of 1080 by 1500 has a ratio of 1.39 and gets content at 80 percent; 1080 by 1920
    // has 1.78 and keeps full size.
    if (sw > 0 && sh / sw < 1.45f) content->localScale = content->localScale * 0.8f;
    Vec3 final = content->localScale;
    NodeRef c(content);
    if (notAinm) {
      if (funcFront) funcFront(content);
      // funcFront may have destroyed the content, so the reference is checked before funcBack gets
      // it.
      if (funcBack && c) funcBack(c.get());
      return;
    }
    content->localScale = final * 0.6f;
    _HoldLock(kPopLock);
    auto done = std::make_shared<bool>(false);
    // Both the sequence and the watch can get here. The flag lets only the first drop the lock,
    // since a second drop could take away a hold that belongs to another animation.
    auto end = [this, done] {
      if (*done) return;
      *done = true;
      _DropLock(kPopLock);
    };
    Sequence s;
    s.AppendCallback([c, funcFront] {
       if (funcFront && c) funcFront(c.get());
     })
        .Append(Tween::Scale(content, final * 1.05f, 0.2f))
        .Append(Tween::Scale(content, final, 0.2f))
        .AppendCallback([c, funcBack, end] {
          // The lock is dropped before funcBack, so the callback can open or close a window
          // without this animation's hold in the way.
          end();
          if (funcBack && c) funcBack(c.get());
        })
        .SetLink(content);
    // If the sequence is stopped before its last callback, the watch still drops the lock; without
    // it touch would stay off.
    _Watch({AliveOf(s)}, done, end);
  });
}

void UIBase::ClosePOPWin(std::function<void()> func, bool notAinm) {
  if (func) popCloseFuncs_.push_back(std::move(func));
  // A close already under way calls every waiting callback when it ends.
  if (popClosing_) return;
  ++popGen_;  // a dialog still loading is dropped
  Node* content = GetCurPOPContent();
  // With no content, as when the dialog is still loading, there is nothing to shrink: the frame
  // goes at once and the callbacks still run.
  if (notAinm || !content) {
    _FinishPOPClose();
    return;
  }
  popClosing_ = true;
  Tweens::Kill(content);
  // An opening animation cut short by the line above may still have its hold until its watch runs.
  // The count keeps that release from unlocking touch during the close.
  _HoldLock(kPopLock);
  int gen = popGen_;
  auto done = std::make_shared<bool>(false);
  auto end = [this, done, gen] {
    if (*done) return;
    *done = true;
    // ShowPOPWin may already have finished this close and opened another dialog; this late end
    // must then leave the new one alone.
    if (popClosing_ && gen == popGen_) _FinishPOPClose();
  };
  Sequence s;
  s.Append(Tween::Scale(content, content->localScale * 1.05f, 0.1f))
      .Append(Tween::Scale(content, 0.1f, 0.1f))
      .AppendCallback(end)
      .SetLink(content);
  _Watch({AliveOf(s)}, done, end);
}

void UIBase::_FinishPOPClose() {
  popClosing_ = false;
  if (Node* w = GetCurPOPWin()) w->Destroy();
  _DropLock(kPopLock);
  // The list is taken out first, because a callback may close or open a pop-up itself and so
  // change popCloseFuncs_. By now the frame and the lock are gone, so a new window starts clean.
  auto funcs = std::move(popCloseFuncs_);
  popCloseFuncs_.clear();
  for (auto& f : funcs)
    if (f) f();
}

// --- move window ---

void UIBase::MoveWinAinm(const std::string& winPath, bool dirRight, std::vector<Node*> leaves, NodeFunc func,
                         bool bAinm) {
  // A page that is sliding away is gone before the next one comes, so its end cannot take the new one.
  if (moveState_ == _MoveState::Closing) _FinishMoveClose();
  Node* ui = GetCurUI();
  if (!ui) {
    Log::Error("MoveWinAinm: no windows layer for " + winPath);
    return;
  }
  Node* win = GetCurMoveWin();
  if (win) {
    win->SetActive(true);
    if (Node* c = GetCurMoveContent()) {
      // If the caller names the nodes that leave, the present page is destroyed right away;
      // otherwise it becomes the one that slides out.
      if (!leaves.empty()) {
        c->Destroy();
      } else {
        // Renamed so that the slot's lookup no longer takes it for the current page; the callback
        // after the slide finds it by this name and destroys it.
        c->name = "temp_movecontent";
        leaves = {c};
      }
    }
  } else {
    // The frame comes from the popwin template; the movewin template serves below as the holder of
    // a single page.
    win = _Instantiate("popwin", ui);
    if (!win) return;
    win->name = "movewin";
    win->localPosition = {0, bannerHeight, 0};
    SizeBg(win, uiwidth, uiheight);
  }
  if (Node* bg = win->FindChild("bg")) bg->SetActive(false);
  moveState_ = _MoveState::Loading;
  moveDirRight_ = dirRight;
  int gen = ++moveGen_;
  // Removed first, so that opening page after page leaves one listener and a close is handled
  // once.
  LocalEvent::Off("close_moveWin", kCloserTag, this);
  LocalEvent::On(
      "close_moveWin", kCloserTag, [this](bool animate, int dir) { _OnCloseMoveWin(animate, dir); }, this);

  NodeRef winRef(win);
  std::vector<NodeRef> leaveRefs(leaves.begin(), leaves.end());
  LoadAsync<Prefab>(winPath, [this, gen, winRef, leaveRefs, dirRight, func, bAinm](std::shared_ptr<const Prefab> p) {
    Node* w = winRef.get();
    if (!w || gen != moveGen_) return;
    // Set before the prefab is checked: after a failed load the slot still counts as shown, and
    // closing it finds no content and finishes at once.
    moveState_ = _MoveState::Shown;
    if (!p) return;
    Node* holder = _Instantiate("movewin", w);
    if (!holder) return;
    float uw = static_cast<float>(uiwidth);
    if (auto* rt = holder->GetComponent<RectTransform>()) rt->sizeDelta = {uw + 100, static_cast<float>(uiheight)};
    Node* page = p->Instantiate(holder);
    if (page) page->localPosition.x = dirRight ? -50.0f : 50.0f;
    holder->name = "movecontent";
    // With uiwidth 1080 and dirRight, the holder starts at 1130 and slides by -1080 to 50; the
    // page sits at -50 inside it and so ends centred at 0. The other direction mirrors this.
    holder->localPosition = {dirRight ? uw + 50 : -(uw + 50), 0, 0};
    std::vector<Node*> leaving;
    for (auto& r : leaveRefs)
      if (Node* n = r.get()) leaving.push_back(n);
    NodeRef pageRef(page);
    auto after = [winRef, pageRef, func] {
      if (Node* w2 = winRef.get())
        if (Node* temp = w2->FindChild("temp_movecontent")) temp->Destroy();
      if (func && pageRef) func(pageRef.get());
    };
    // The direction is turned round because a page that comes from the right has to travel left.
    NodeMoveAinm(!dirRight, {holder}, leaving, after, bAinm);
    if (Node* bg = w->FindChild("bg")) {
      bg->SetActive(true);
      FadeBg(bg, true);
    }
  });
}

void UIBase::CloseMoveWin(bool bAinm, int dir, std::function<void()> func) {
  if (func) moveEndFuncs_.push_back(std::move(func));
  // With no page open, func is still called and the end event still sent.
  if (moveState_ == _MoveState::None) {
    _FinishMoveClose();
    return;
  }
  // The close travels as an event, so the listener that MoveWinAinm registered does the work in
  // _OnCloseMoveWin.
  LocalEvent::Send("close_moveWin", bAinm, dir);
}

void UIBase::_OnCloseMoveWin(bool animate, int dir) {
  switch (moveState_) {
    case _MoveState::Closing:
      return;  // the close under way calls every waiting callback
    case _MoveState::None:
    case _MoveState::Loading:
      ++moveGen_;  // the page still loading is dropped
      _FinishMoveClose();
      return;
    case _MoveState::Shown:
      break;
  }
  Node* c = GetCurMoveContent();
  if (!c) {
    _FinishMoveClose();
    return;
  }
  if (!animate) {
    // A slide may still be running and holding the lock; the window goes now, so the whole count
    // is cleared.
    _ClearLock(kMoveLock);
    _FinishMoveClose();
    return;
  }
  moveState_ = _MoveState::Closing;
  Tweens::Kill(c);
  // A dir of -1 sends the page back to the side it came from, 0 sends it right and other values
  // send it left.
  bool right = dir == -1 ? moveDirRight_ : dir == 0;
  int gen = moveGen_;
  NodeMoveAinm(right, {}, {c}, [this, gen] {
    // Opening another page finishes this close early and raises moveGen_, so a late end must not
    // destroy the new page.
    if (gen == moveGen_ && moveState_ == _MoveState::Closing) _FinishMoveClose();
  });
  if (Node* w = GetCurMoveWin())
    if (Node* bg = w->FindChild("bg"); bg && bg->activeSelf()) FadeBg(bg, false);
}

void UIBase::_FinishMoveClose() {
  moveState_ = _MoveState::None;
  if (Node* w = GetCurMoveWin()) w->Destroy();
  LocalEvent::Off("close_moveWin", kCloserTag, this);
  // State, window and listener are cleared and the end event is sent before the callbacks run, so
  // a callback can open the next page. The list is moved out because it may grow meanwhile.
  auto funcs = std::move(moveEndFuncs_);
  moveEndFuncs_.clear();
  LocalEvent::Send("close_moveWinEnd");
  for (auto& f : funcs)
    if (f) f();
}

// Shifts all nodes sideways by one uiwidth from where they stand, so entering nodes must be placed
// off screen beforehand. Leaving nodes are hidden at the end, not destroyed.
void UIBase::NodeMoveAinm(bool dirRight, std::vector<Node*> enters, std::vector<Node*> leaves,
                          std::function<void()> func, bool bAinm) {
  float off = static_cast<float>(dirRight ? uiwidth : -uiwidth);
  auto target = [off](Node* n) { return Vec3{n->localPosition.x + off, n->localPosition.y, 0}; };
  if (!bAinm) {
    for (Node* n : enters)
      if (n) {
        n->SetActive(true);
        n->localPosition = target(n);
      }
    for (Node* n : leaves)
      if (n) {
        n->localPosition = target(n);
        n->SetActive(false);
      }
    if (func) func();
    return;
  }
  auto done = std::make_shared<bool>(false);
  auto finish = [this, done, func] {
    if (*done) return;
    *done = true;
    _DropLock(kMoveLock);
    if (func) func();
  };
  auto left = std::make_shared<int>(0);
  auto step = [left, finish] {
    // Counts the tweens still to complete, so func runs once, after the last of them.
    if (--*left == 0) finish();
  };
  std::vector<std::function<bool()>> alive;
  for (Node* n : enters) {
    if (!n) continue;
    n->SetActive(true);
    ++*left;
    alive.push_back(AliveOf(Tween::LocalMove(n, target(n), 0.3f).OnComplete(step)));
  }
  for (Node* n : leaves) {
    if (!n) continue;
    ++*left;
    NodeRef r(n);
    alive.push_back(AliveOf(Tween::LocalMove(n, target(n), 0.3f).OnComplete([r, step] {
      if (Node* m = r.get()) m->SetActive(false);
      step();
    })));
  }
  // With no nodes to move, no tween would ever call finish, so func is called here and no lock is
  // taken.
  if (*left == 0) {
    *done = true;
    if (func) func();
    return;
  }
  _HoldLock(kMoveLock);
  _Watch(std::move(alive), done, finish);
}

namespace {
// The page's own back handler, on the page under the slot's holder.
UIPageBackHandler* PageBackHandlerOf(Node* holder) {
  if (!holder) return nullptr;
  for (int i = 0; i < holder->childCount(); ++i) {
    Node* page = holder->child(i);
    if (!page->activeSelf() || page->destroyed()) continue;
    for (const auto& comp : page->components()) {
      auto* b = dynamic_cast<Behaviour*>(comp.get());
      // A disabled behaviour is passed over, so a page can switch its own back handling off.
      if (b && !b->enabled) continue;
      if (auto* h = dynamic_cast<UIPageBackHandler*>(comp.get())) return h;
    }
  }
  return nullptr;
}
}  // namespace

// Returns whether the back action was used up. The pop-up is asked before the page, and while
// touch is locked neither is.
bool UIBase::OnBack() {
  if (IsTouchLock()) return false;
  if (Node* pop = GetCurPOPWin(); pop && !popClosing_) {
    // The dialog may answer the back action itself (a confirm dialog picks its "no").
    if (Node* content = GetCurPOPContent()) {
      std::vector<UIBackHandler*> handlers;
      for (const auto& comp : content->components())
        if (auto* h = dynamic_cast<UIBackHandler*>(comp.get())) handlers.push_back(h);
      if (!handlers.empty()) {
        // Only the first handler is asked. The components have all been walked by then, so the
        // handler may close the dialog.
        handlers.front()->OnBackAction();
        return true;
      }
    }
    ClosePOPWin();
    return true;
  }
  if (moveState_ == _MoveState::Shown || moveState_ == _MoveState::Loading) {
    // A page that answers the back action closes itself, so its own guards and clean-up run
    // (a tutorial step that must not be left, music to stop, what changed to report).
    if (moveState_ == _MoveState::Shown) {
      if (UIPageBackHandler* h = PageBackHandlerOf(GetCurMoveContent())) {
        h->OnPageBack();
        return true;
      }
    }
    // Also covers a page that is still loading, which is dropped; a shown one leaves by the side
    // it came from.
    CloseMoveWin(true, -1);
    return true;
  }
  return false;
}

}  // namespace unpark
