#pragma once
// The home city: `Home` (the page: level bar, collect-all, back and city choice), `Homecity` (one
// city's plots, coin badges and passing cars), `Homepop` (the build or upgrade dialog) and
// `Homesel` (the list of cities). Coins are credited and saved when a rule decides; flights and
// counters only show them.
#include <array>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class Homecity;

class Home final : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "Home";
  static constexpr const char* kTemplate = "prefabs/home";
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  void OnPageBack() override { OnBack(); }
  std::string TypeName() const override { return kTypeName; }

  void OnBack();
  void OnHomeSel();
  void OnCollectAll();
  void RefreshCollectAll();
  void RefreshLevelBar(bool animate);
  Homecity* city() const;
  Node* coinIcon() const;

 private:
  int shownExp_ = 0, shownLevel_ = 0;
  bool collecting_ = false;
  bool leaving_ = false;
};

class Homecity final : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Homecity";
  static constexpr const char* kBuildLock = "buildhouse";
  void Init(int homeId, Home* home);
  void OnDestroy() override;
  std::string TypeName() const override { return kTypeName; }

  // Draws plot `no` at house level `lv` (0: for sale).
  void SetupPlot(int no, int lv);
  void RefreshBadges(bool animate, bool create);
  void OnBadge(int no);
  void OnBuildHouse(int homeId, int no, int lv);
  int homeId() const { return homeId_; }
  bool flying() const;

 private:
  void SendCar();
  Node* Plot(int no) const;
  int homeId_ = 0;
  NodeRef home_;
  std::map<std::string, int> cars_;  // route and direction -> cars on it
  bool buildLocked_ = false;
};

class Homepop final : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "Homepop";
  static constexpr const char* kTemplate = "prefabs/homepop";
  void Init(int homeId, int no, int lv);
  void OnBackAction() override { OnClose(); }
  std::string TypeName() const override { return kTypeName; }
  void OnPay(bool byAd);
  void OnMax();
  void OnClose();

 private:
  int homeId_ = 0, no_ = 0, lv_ = 0;
  bool done_ = false;
};

class Homesel final : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "Homesel";
  static constexpr const char* kTemplate = "prefabs/homesel";
  void Start() override;
  void OnPageBack() override { OnClose(); }
  std::string TypeName() const override { return kTypeName; }
  void OnClose();

 private:
  void Choose(int homeId);
  bool leaving_ = false;
};

void RegisterHomeScreens();

}  // namespace unpark
