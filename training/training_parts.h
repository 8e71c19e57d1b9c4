// What the training folder installs into the layers below it: the trainer's
// panels and the menu screens it makes. The program's composition root calls
// it once before the application starts; tests call it when they need them.
#pragma once

void RegisterTrainingParts();
