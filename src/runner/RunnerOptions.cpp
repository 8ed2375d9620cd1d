/*
 * Turns the command line into a checked RunnerOptions or a single error message. Parse starts from
 * the defaults in the struct, walks the arguments once and stops at the first bad one. Numbers are
 * range-checked here, and Runner relies on that. A repeated option overwrites its earlier value,
 * except --trace, which adds to a list.
 */
#include "runner/RunnerOptions.h"

#include "runner/NumberText.h"

using number_text::ToFloat;
using number_text::ToLong;

// The text is kept by hand: a new option in Parse or a changed default in the struct must be
// entered here too. Adjacent literals join into one string, so each line carries its own line
// break.
const char* RunnerOptions::Usage() {
    return "usage: platformer-runner [options]\n"
           "  --content DIR     scene set to play (default content/scenes)\n"
           "  --data-dir DIR    persistent data folder: save file and preferences (default platformer-data)\n"
           "  --script FILE     input script to feed (see content/README.md)\n"
           "  --frames N        stop after N frames (default 20000)\n"
           "  --frame-time S    seconds per frame (default 1/60)\n"
           "  --seed N          seed of the random numbers, 0 to 4294967295 (default fixed, the same every run)\n"
           "  --trace NAME[:N]  print the position (and velocity) of the named object every N frames (default 1);\n"
           "                    may be given more than once\n"
           "  --keep-going      an error line during play does not fail the run\n"
           "  --print-save FILE print a save file as readable text, and stop\n"
           "  --list-types      print every component type scene files can use, and stop\n"
           "  --language NAME   the device language, e.g. English or Hungarian (default English)\n"
           "  --help            this text\n"
           "Runs headlessly from scene 0 and prints the log, the game's events and a summary.\n"
           "Exit status: 0 when the run went as asked; 1 when the content or the script cannot be used, an expect\n"
           "line of the script fails, or an error line is logged during play (unless --keep-going); 2 for a bad\n"
           "command line.\n";
}

std::optional<RunnerOptions> RunnerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It is taken whatever it looks like: "--script --help" names a script
        // called --help.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later on still makes Parse fail.
            o.help = true;
        } else if (a == "--content") {
            if (!value(o.content)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ToLong(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return std::nullopt;
            // ToFloat has already refused nan and infinity; nan would pass both comparisons here.
            if (!ToFloat(v, o.frameTime) || o.frameTime <= 0 || o.frameTime > 1) {
                error = "--frame-time needs seconds above 0 and at most 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            RunnerOptions::Trace trace{v, 1};
            // The last colon separates name and interval: Door:5 is Door every 5 frames, and A:B:5
            // is A:B every 5. A name that itself contains a colon therefore needs an interval, as
            // A:B alone is refused because B is not a number.
            if (const auto colon = v.rfind(':'); colon != std::string::npos) {
                trace.object = v.substr(0, colon);
                if (!ToLong(v.substr(colon + 1), trace.every) || trace.every < 1) {
                    error = "--trace needs NAME or NAME:N with N a whole number of 1 or more, not '" + v + "'";
                    return std::nullopt;
                }
            }
            // Reached with an empty name both for an empty value and for one such as ":5".
            if (trace.object.empty()) {
                error = "--trace needs an object's name, not '" + v + "'";
                return std::nullopt;
            }
            o.traces.push_back(std::move(trace));
        } else if (a == "--print-save") {
            if (!value(o.printSave)) return std::nullopt;
        } else if (a == "--list-types") {
            o.listTypes = true;
        } else if (a == "--keep-going") {
            o.keepGoing = true;
        } else if (a == "--seed") {
            long seed = 0;
            if (!value(v)) return std::nullopt;
            // Read as a signed number first, so that -1 is refused instead of wrapping to
            // 4294967295 in the cast below.
            if (!ToLong(v, seed) || seed < 0 || seed > long(UINT32_MAX)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(seed);
        } else if (a == "--language") {
            if (!value(o.language)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // The default is not empty, so only an explicitly empty value ends up here. Runner::Prepare
    // creates this folder before anything else.
    if (o.dataDir.empty()) {
        error = "--data-dir must not be empty";
        return std::nullopt;
    }
    return o;
}
