// The store flow. TO BE COMPLETED; until then the scene's default plane is flown.

#include "run/KRVGameController.h"

namespace Korvanta {

void KRVGameController::SetUpStore() {}
void KRVGameController::OpenStore() {}
void KRVGameController::RenderStore() {}
void KRVGameController::PutInUse(Canvases::StoreItem*) {}
void KRVGameController::ClearBadge(Canvases::StoreItem*) {}
void KRVGameController::GrantWatchAd(Canvases::StoreItem*) {}
void KRVGameController::Purchase(Canvases::StoreItem*) {}
void KRVGameController::FlyChosenPlane() {}
std::vector<RenderOptions> KRVGameController::BuildStoreRenderOptions() const { return {}; }

}  // namespace Korvanta
