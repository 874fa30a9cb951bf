// The level controller's per-frame update and the traffic parts the set-up hands over to.
#include "board/Game.h"
#include "board/GameBus.h"
#include "traffic/Roads.h"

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
}

void Game::_InitScenery() {
  // The scenery round the lot is rebuilt with every level and every scenery skin.
  if (Node* old = node()->FindChild("scenerys")) {
    old->Destroy();
    old->name = "";
  }
  Node::Create("scenerys", node());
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

void Game::PlayGiftBox(Car* /*car*/) {
  // The gift-box boosters open here once they exist.
}

}  // namespace unpark
