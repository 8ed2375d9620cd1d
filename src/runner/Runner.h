#pragma once
// Plays a scene set headlessly: boots scene 0, steps frames at a fixed time,
// feeds the input script and prints the log as it happens.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "runner/InputScript.h"
#include "runner/RunnerOptions.h"

class Runner {
public:
    Runner(const RunnerOptions& options, std::ostream& out);

    // Reads the script and loads the content; false when the run cannot start. The reason
    // is in error, or, when the engine's log has already printed it, error is empty.
    bool Prepare(std::string& error);
    // Runs until the game quits or the frame limit; returns the process exit status
    // (1 when an expect line of the script failed).
    int Run();

    engine::Engine& GetEngine() { return engine_; }

private:
    void Apply(const InputEvent& e);
    void Say(const std::string& text);
    void Check(const InputEvent& expect);
    void FailUncheckedExpectations();
    // An error line naming the script line: the run fails unless told to keep going.
    void ScriptError(const InputEvent& e, const std::string& what);
    bool TakesAction(engine::GameObject& target, const std::string& action);
    void NoteLogLine(const engine::Log::Line& line);
    std::string SceneLoaded(int buildIndex) const;
    void TraceObjects();
    // Says why the run ended and the summary; the exit status.
    int Finish(const std::string& why);

    RunnerOptions options_;
    std::ostream& out_;
    engine::Engine engine_;
    InputScript script_;
    long frame_ = 0;
    std::vector<std::string> logSoFar_;  // every log line's text, for expect log
    int failedChecks_ = 0;
    int errorLines_ = 0;  // written during play
    bool running_ = false;
    std::string lastSave_ = "none made";
    std::map<int, std::string> sceneNames_;
    std::vector<bool> traceMissing_;  // per trace: absence already told
};
