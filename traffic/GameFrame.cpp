// The level controller's per-frame update and the traffic parts the set-up hands over to.
#include "board/Game.h"
#include "board/GameBus.h"
#include "traffic/GiftBox.h"
#include "traffic/Roads.h"
#include "traffic/Scenery.h"

namespace unpark {

void Game::Update(float dt) {
  if (bEnd && !bDelayEnd) return;
  OnPointerMove();
  UpdateCar(dt);
  UpdateRole(dt);
  UpdateCover();
  UpdateGatePole();
  UpdateFace();
}

void Game::_InitTraffic() {
  Node* rn = node()->FindChild("roads");
  if (!rn) rn = Node::Create("roads", node());
  roads = rn->GetOrAddComponent<Roads>();
  roads->InitRoad(lvwidth, lvheight);
  _InitScenery();
  for (Car* c : mCars) GiftBox::Attach(c);
}

void Game::_InitScenery() {
  // The scenery round the lot is rebuilt with every level and every scenery skin.
  if (Node* old = node()->FindChild("scenerys")) {
    old->Destroy();
    old->name = "";
  }
  Node* n = Node::Create("scenerys", node());
  n->AddComponent<Scenery>()->InitScenery(playerRecord.skinscenery, lvwidth, lvheight);
}

int Game::_MaxGateDistance() const {
  if (!roads || !roads->lGatePole) return 0;
  int gate = roads->lGatePole->idx;
  int m = 0;
  for (const Car* c : mCars) {
    int best = -1;
    for (int i : c->onroadIdxs)
      if (i < gate && (best < 0 || gate - i < best)) best = gate - i;
    if (best >= 0) m = std::max(m, best);
  }
  return m;
}

void Game::_StartBestOut() {
  bBestOutCar = true;
  InitBestOut();
}

void Game::PlayGiftBox(Car* car) { GiftBox::Open(*this, car); }

}  // namespace unpark
