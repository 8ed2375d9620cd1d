/*
 * Binds the entry name to an empty method, so calling it changes nothing.
 */
#include "bosses/BossCutscene.h"

void BossCutscene::Describe(engine::TypeBuilder<BossCutscene>& t) { t.Entry("CutScene", &BossCutscene::CutScene); }

void BossCutscene::CutScene() {}
