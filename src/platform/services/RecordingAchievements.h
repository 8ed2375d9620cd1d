#pragma once
// The default achievements service: records every report and answers success,
// so tests and the runner can show what was reported.
#include <string>
#include <vector>

#include "platform/services/Achievements.h"

namespace engine {

class RecordingAchievements final : public Achievements {
public:
    struct Report {
        std::string id;
        double progress;
    };
    void ReportProgress(const std::string& id, double progress, Callback onDone) override {
        reports.push_back({id, progress});
        if (onDone) onDone(true);
    }
    std::vector<Report> reports;
};

}  // namespace engine
