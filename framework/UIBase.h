#pragma once
// The window manager and asset loader: the frame-timer wrappers, owner-bound asset loads, the
// screen's layers, one pop-up slot and one sliding-page slot, named touch locks, floating hints,
// screen fitting and the UI animations (flying coins, counting numbers, entrances).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "framework/MonoSingleton.h"
#include "framework/Owner.h"
#include "framework/Wallet.h"
#include "framework/ui/Assets.h"

namespace unpark {

class Camera;
class UIImage;

class UIBase : public MonoSingleton<UIBase> {
 public:
  static constexpr const char* kTypeName = "UIBase";
  using NodeFunc = std::function<void(Node*)>;

  // --- frame timers ---
  // With bRepeat false, a second timer of the same name on the same owner is refused (returns 0).
  static int32_t AddTime(std::function<void()> func, float time, Owner obj, const std::string& name = "",
                         bool bRepeat = false, bool once = false);
  static int32_t AddTimeOnce(std::function<void()> func, float time, Owner obj = nullptr,
                             const std::string& name = "");
  // Calls func with 0 at once, then the fraction of `time` elapsed each frame, and exactly 1 last.
  static int32_t AddTimePr(std::function<void(float)> func, float time, Owner obj = nullptr,
                           const std::string& name = "");
  static void DelTime(Owner obj, const std::string& name);
  static void DelTime(Owner obj, int32_t timeid);
  static void DelTimeAll(Owner obj);

  // --- screen metrics ---
  int uiwidth = 0;          // screen width in UI units, rounded up
  int uiheight = 0;
  float scaleFactor = 1;    // the canvas's scale factor; 1 until LoadBase
  float bannerHeight = 120; // kept free for the banner; LoadBase sets 175
  // Reads the canvas scale and the screen size into the fields above (LoadBase does this).
  void UpdateScreenMetrics();

  // --- loading ---
  // Loads every base template, sets the screen metrics, then calls func once all loads are done.
  void LoadBase(std::function<void()> func);
  std::shared_ptr<const Prefab> GetPrefab(const std::string& key) const;
  // Delivered on a later frame, inside the frame. `func` gets null when nothing exists at `path`.
  // The owner (UIBase when none) must still be alive and active then, or func is never called.
  template <typename T>
  void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<const T>)> func, Owner mono = nullptr) {
    _QueueLoad(mono, [path, func = std::move(func)] {
      auto asset = AssetKind<T>::Load(path);
      if (func) func(asset);
    });
  }
  // Through the sprite lookup when the path lies in an atlas (falling back to a plain load with an
  // error line when the atlas gives nothing), otherwise a plain load.
  void LoadSprite(const std::string& path, std::function<void(std::shared_ptr<const SpriteAsset>)> func, Owner mono,
                  const std::string& atlasName = "");
  // Sets the sprite on `im` at its native size, then calls func(im). Nothing when it is missing.
  void LoadSprite(const std::string& path, UIImage* im, std::function<void(UIImage*)> func = nullptr);
  // A new "nullimage" node at once; the sprite is set when it arrives, then func(node).
  Node* CreateSprite(const std::string& path, NodeFunc func = nullptr, bool raycastTarget = false);

  // --- layers ---
  static Node* GetRootObjcet(const std::string& name);
  Node* GetCurCanvas() const;
  Node* GetCurUI() const;
  Node* GetCurFaces() const;
  Node* GetCurEff() const;
  Node* GetCurPOPWin() const;
  Node* GetCurPOPContent() const;
  Node* GetCurMoveWin() const;
  Node* GetCurMoveContent() const;
  Camera* GetUICamera();
  // Builds "Canvas" (with "ui" and "faces"), "eff", "EventSystem" and "UICamera" in the active
  // scene, skipping those that exist. The game scene's builder calls it.
  static void CreateSceneRoots();
  // Moves eff under the effects root; when bindObj is given, eff is destroyed with it.
  void AddEff(Node* eff, Owner bindObj = nullptr);

  // --- windows ---
  void ShowPOPWin(const std::string& winPath, NodeFunc funcFront = nullptr, NodeFunc funcBack = nullptr,
                  bool notAinm = false, bool notBg = false);
  // func runs exactly once, when the pop window is gone (also when none was open).
  void ClosePOPWin(std::function<void()> func = nullptr, bool notAinm = false);
  // `leaves` empty: the page on show slides out with the new one coming in; otherwise those nodes
  // slide out and the old page is destroyed at once.
  void MoveWinAinm(const std::string& winPath, bool dirRight, std::vector<Node*> leaves = {}, NodeFunc func = nullptr,
                   bool bAinm = true);
  // dir -1: back the way the page came, 0: to the right, otherwise to the left. func runs exactly
  // once when the page is gone, whether it was shown, still loading, already closing or absent.
  void CloseMoveWin(bool bAinm = true, int dir = -1, std::function<void()> func = nullptr);
  // Slides `enters` in and `leaves` out by uiwidth; func once every move ended (or was stopped).
  void NodeMoveAinm(bool dirRight, std::vector<Node*> enters, std::vector<Node*> leaves, std::function<void()> func,
                    bool bAinm = true);
  // A back action: closes the pop window, else the page; a dialog with a UIBackHandler, or a page
  // with a UIPageBackHandler, is asked instead and closes itself. False when nothing was closed (nothing open, or input locked
  // by an animation or an ad).
  bool OnBack();
  bool IsPOPClosing() const { return popClosing_; }

  // --- touch locks ---
  void UpTouchLock(const std::string& name = "");
  void UnTouchLock(const std::string& name = "");
  bool IsTouchLock() const;
  const std::set<std::string>& touchLocks() const { return _setTouchlock; }

  // --- messages and dialogs ---
  Node* ShowHintTxt(const std::string& txt, float adddelay = 0);
  Node* ShowHintIcon(const std::string& type, Vec3 wpos, int num, Owner parent = nullptr, float scale = 1,
                     std::function<void()> func = nullptr, float showTime = 0.5f);
  void ShowTimeHintTxt(const std::string& txt, std::function<void()> cb = nullptr, float delay = 0);
  void HideTimeHintTxt();
  Node* ShowBubble(bool bRight, Vec3 spos, const std::string& txt, NodeFunc func = nullptr);
  void CloseBubble();
  Node* ShowBubbleClick(bool bRight, Vec3 spos, const std::string& txt, std::function<void()> endfunc);
  void ShowHintUI_YESNO(const std::string& str, std::function<void()> yesfunc, std::function<void()> nofunc);
  void ShowHintUI_YES(const std::string& str, std::function<void()> yesfunc);
  void ShowHintUI_YESCL(const std::string& str, std::function<void()> yesfunc, std::function<void()> clfunc);

  // --- geometry ---
  void ToAdaptations(const std::vector<Node*>& tops, const std::vector<Node*>& bottoms, const std::vector<Node*>& lefts,
                     const std::vector<Node*>& rights, const std::vector<Node*>& centers, float adheight = 0);
  // Projects with the main camera ("") or the UI camera ("UICamera"); canvas-centred UI units.
  Vec3 WorldToScreenPoint(Vec3 wpos, const std::string& cameraName = "");
  // A screen point (pixels, origin bottom left) in canvas-centred UI units; z kept.
  static Vec3 ScreenToCanvasPoint(Vec3 screen);
  // Where the UI camera sees a widget: its pivot in screen pixels (z 0), moved by its ancestors'
  // scales and turns as the UI is drawn.
  static Vec3 UIWorldPosition(const Node* widget);
  // The widget's rect size in canvas units as drawn: times its own and its ancestors' scales.
  static Vec2 DrawnSize(const Node* widget);
  // The same widget as a position on the windows layer (canvas-centred UI units): where an overlay
  // there puts a child to sit on it.
  Vec3 LayerPosition(const Node* widget) { return WorldToScreenPoint(UIWorldPosition(widget), "UICamera"); }

  // --- animations ---
  static std::vector<Vec3> Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos);
  static std::vector<Vec3> Bezier3Path(Vec3 startPos, Vec3 controlPos1, Vec3 controlPos2, Vec3 endPos);
  // The reward is credited when the last item lands, or at once for items whose flight was cut
  // short (their parent destroyed); funcOne/funcAll run only for flights that completed.
  void ManyCoinFly(int count, int putcoin, const std::string& name, Vec3 wspos, Vec3 wtpos, float diry,
                   std::function<void()> funcOne, std::function<void()> funcAll, Owner parent = nullptr);
  void ManySockFly(int count, int putsock, const std::string& name, Vec3 wspos, Vec3 wtpos, float diry,
                   std::function<void()> funcOne, std::function<void()> funcAll, Owner parent = nullptr);
  // The text of tarTra ("txt" child or itself) counts to tarnum and always ends showing it exactly.
  static void JumpNumber(float duration, Node* tarTra, int curnum, int tarnum, const std::string& title);
  void EnterAnim(Node* top, Node* left, Node* right, Node* bottom, Node* center, std::function<void()> sfunc,
                 std::function<void()> tfunc);
  // The scatter layout that a random draw r (0..99) picks.
  static const std::vector<Vec2>& FlyLayout(int r);

  void Update(float dt) override;

 private:
  struct _Load {
    NodeRef owner;
    int64_t frame = 0;
    std::function<void()> run;
  };
  // A group of tweens that ends once: when all completed, or when they all stopped otherwise.
  struct _WatchEntry {
    std::vector<std::function<bool()>> alive;
    std::shared_ptr<bool> done;
    std::function<void()> onEnd;
  };
  struct _Flight;
  enum class _MoveState { None, Loading, Shown, Closing };

  // The window manager's own animation locks are counted, so that one animation ending does not
  // release the lock another one still needs; the public locks stay named, not counted.
  void _HoldLock(const std::string& name);
  void _DropLock(const std::string& name);
  void _ClearLock(const std::string& name);
  void _QueueLoad(Owner mono, std::function<void()> run);
  void _RunLoads();
  void _RunWatches();
  void _Watch(std::vector<std::function<bool()>> alive, std::shared_ptr<bool> done, std::function<void()> onEnd);
  Node* _Instantiate(const std::string& key, Node* parent) const;
  void _FinishPOPClose();
  void _OnCloseMoveWin(bool animate, int dir);
  void _FinishMoveClose();
  void _ShowHintUI(int type, const std::string& str, std::function<void()> yes, std::function<void()> no,
                   std::function<void()> cl);
  void _FlightLanded(const std::shared_ptr<_Flight>& f, bool completed);
  // A flight of up to 8 items worth `total` under `under`; null (and the reward credited at once)
  // when there is nothing to show it on.
  std::shared_ptr<_Flight> _BeginFlight(Currency c, int total, int count, std::function<void()> funcOne,
                                        std::function<void()> funcAll, Node* under);
  void _FlightsCheck();

  std::set<std::string> _setTouchlock;
  std::map<std::string, int> heldLocks_;
  std::map<std::string, std::shared_ptr<const Prefab>> _mPrefab;
  CompRef<Camera> _uicamera;
  std::vector<_Load> loads_;
  std::vector<_WatchEntry> watches_;
  std::vector<std::shared_ptr<_Flight>> flights_;
  // The pop window's close in progress, and the callbacks waiting for it.
  bool popClosing_ = false;
  int popGen_ = 0;
  std::vector<std::function<void()>> popCloseFuncs_;
  // The sliding page: what it is doing, which load is current, who waits for its end.
  _MoveState moveState_ = _MoveState::None;
  int moveGen_ = 0;
  bool moveDirRight_ = true;
  std::vector<std::function<void()>> moveEndFuncs_;

 public:
  // --- audio ---
  // A loaded sound, as the audio device knows it.
  struct AudioClip {
    std::string name;  // device name ("audio/click")
    float length = 0;  // seconds
  };
  // Effects by name ("car_run"), once, when the sound setting is on; `tag` (may be empty) names
  // the sound so that DelSoundAll can stop it.
  static void PlaySound(const std::string& path, const std::string& tag = "");
  static void _PlayAudio(const std::string& path, bool loop, const std::string& tag);
  // The home music ("audio/homebgm"; the arguments do not choose the track), when the music
  // setting is on. Exactly one track plays however often this is called; DelMusic stops it.
  static void PlayMusic(const std::string& path = "", const std::string& tag = "");
  static void DelMusic();
  static void DelSoundAll(const std::string& tag);
  // Loads a sound through the audio device on the next frame of `mono` (none: UIBase), then calls
  // func with the clip, or with none when the file is missing.
  static void LoadStreamingAsync(const std::string& path, std::function<void(const AudioClip*)> func,
                                 Owner mono = nullptr);
  std::vector<NodeRef> _audios;      // effect nodes playing (engine-audio path)
  bool _playmusic = false;           // music requested and not stopped since
  std::vector<AudioClip> _mAudio;    // loaded clips, few enough to search in order
  int _musicRequest = 0;             // bumped by every PlayMusic and DelMusic: a stale load is ignored
  NodeRef _musicNode;                // the playing track's node
  // --- end audio ---
};

}  // namespace unpark
