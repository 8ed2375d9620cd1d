/*
 * Parses the command line and does one job: usage, a save file as text, the type list, or a full
 * run. The order of the checks decides which job wins when several are asked for, with help first.
 * A bad command line exits with 2, a failed job with 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/binding/TypeRegistry.h"
#include "runner/GameTypes.h"
#include "runner/Runner.h"
#include "runner/RunnerOptions.h"
#include "runner/SaveFileText.h"
#include "runner/TypeList.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = RunnerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "platformer-runner: " << error << "\n" << RunnerOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << RunnerOptions::Usage();
        return 0;
    }
    if (!options->printSave.empty()) {
        if (PrintSaveFile(options->printSave, std::cout, error)) return 0;
        std::cerr << "platformer-runner: " << error << "\n";
        return 1;
    }
    if (options->listTypes) {
        // The registry is a system of an engine, so the list needs an engine but no Runner.
        engine::Engine engine;
        RegisterGameTypes(engine.System<engine::TypeRegistry>());
        PrintTypeList(engine.System<engine::TypeRegistry>(), std::cout);
        return 0;
    }
    Runner runner(*options, std::cout);
    if (!runner.Prepare(error)) {
        // Prepare can fail with an empty error; then the exit status alone reports it.
        if (!error.empty()) std::cerr << "platformer-runner: " << error << "\n";
        return 1;
    }
    return runner.Run();
}
