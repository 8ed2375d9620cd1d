#include <iostream>
#include <string>
#include <vector>

#include "runner/Runner.h"
#include "runner/RunnerOptions.h"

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
    Runner runner(*options, std::cout);
    if (!runner.Prepare(error)) {
        if (!error.empty()) std::cerr << "platformer-runner: " << error << "\n";
        return 1;
    }
    return runner.Run();
}
