#pragma once
// Command line of the runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    std::string content = "content/scenes";
    std::string dataDir = "platformer-data";
    std::string script;  // empty: no scripted input
    long frames = 20000;
    float frameTime = 1.0f / 60.0f;
    std::optional<std::uint32_t> seed;  // unset: the engine's fixed seed
    struct Trace {
        std::string object;
        long every = 1;  // frames
    };
    std::vector<Trace> traces;
    bool keepGoing = false;            // error lines during play do not fail the run
    std::string language = "English";  // the device language the game sees
    bool help = false;
    std::string printSave;  // set: print this save file and stop
    bool listTypes = false;

    // Parses argv; on a bad argument returns nullopt and sets error.
    static std::optional<RunnerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
