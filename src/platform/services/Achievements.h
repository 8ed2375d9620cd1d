#pragma once
// The platform's achievements service.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Achievements {
public:
    using Callback = std::function<void(bool success)>;
    virtual ~Achievements() = default;
    // Progress is a percentage; 100 completes the achievement.
    virtual void ReportProgress(const std::string& id, double progress, Callback onDone) = 0;
};

}  // namespace engine
