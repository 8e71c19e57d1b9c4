// The training folder's registrations: see training_parts.h.
#include "training/training_parts.h"

#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "training/results_panel.h"

// The training screens register here as they arrive; the mini-games manager
// itself is made by the program's maker.
void RegisterTrainingParts() { RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel); }
