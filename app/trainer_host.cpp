// The installed trainer host and panel factory, with the empty host used
// until the main window installs its own.
#include "app/trainer_host.h"

#include "resources/app_context.h"

namespace {

CTrainerHost g_EmptyHost;
CTrainerHost* g_pHost = nullptr;
TrainerPanelFactory g_pPanelFactory = nullptr;

}  // namespace

CTrainerHost& GetTrainerHost() { return g_pHost != nullptr ? *g_pHost : g_EmptyHost; }

void SetTrainerHost(CTrainerHost* host) { g_pHost = host; }

void SetTrainerPanelFactory(TrainerPanelFactory factory) { g_pPanelFactory = factory; }

TrainerPanelFactory GetTrainerPanelFactory() { return g_pPanelFactory; }

int32_t CTrainerHost::GetAllowTrainerSlide() { return GetAppContext().GetAllowTrainerSlide(); }
