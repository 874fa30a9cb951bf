#pragma once
// The skin shop: five pages behind five tabs - the slot machine, then cars, scenery, exhausts and
// pedestrians, each grouped by how a skin is had, three to a row. An entry buys, receives after an
// ad, shows its lottery pieces or equips; new skins pulse and light their tab's dot. Closing (its
// button or the back action) reports the equipped skins that changed with "skin_up".
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

struct TSkin;
class SlotUI;

class SkinUI final : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "SkinUI";
  static constexpr const char* kTemplate = "prefabs/skinui";
  static constexpr float kRowHeight = 390;
  static constexpr float kHeadingHeight = 100;

  void Start() override;
  void OnDestroy() override;
  std::string TypeName() const override { return kTypeName; }
  void OnPageBack() override { OnClose(); }

  void OnPage(int idx);
  void OnClose();
  void InitPage(int idx);
  // Draws one entry (again) from the record: frame, icon, new mark and what a tap does.
  void UpItem(Node* item, const TSkin& row, int col);
  void RefreshLotteryItem(int id, int rare);
  Node* Page(int idx) const;
  SlotUI* slot() const;
  static void RegisterBehaviour();

 private:
  void SetTabRedPoint();
  void OnEntry(Node* item, std::shared_ptr<const TSkin> row, int col);
  std::array<int, 4> opened_{};
  int page_ = -1;
  bool closing_ = false;
};

}  // namespace unpark
