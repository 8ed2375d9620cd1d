#include "progress/LevelData.h"

#include "progress/LevelSystem.h"

LevelData::LevelData()
    : levelData(LevelSystem::levels),
      gemData(LevelSystem::gems),
      deathData(LevelSystem::deaths),
      bestTime(LevelSystem::bestTime),
      setLanguageID(LevelSystem::setLanguageID),
      timeWorld1(LevelSystem::timeWorld1),
      timeWorld2(LevelSystem::timeWorld2),
      timeWorld3(LevelSystem::timeWorld3),
      isLoginSkipped(LevelSystem::isLoginSkipped) {}
