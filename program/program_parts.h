// The composition root: the one place that ties the layers together. Lower
// layers declare hooks (the mini-games manager's maker, the trainer's panels,
// the menu screens, the web clients); this fills them.
#pragma once

void InstallProgramParts();
