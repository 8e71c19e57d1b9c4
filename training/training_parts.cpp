// The training folder's registrations: see training_parts.h.
#include "training/training_parts.h"

// The results panel and the training screens register here as they arrive;
// the mini-games manager itself is made by the program's maker.
void RegisterTrainingParts() {}
