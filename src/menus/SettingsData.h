#pragma once
// The one shared settings record of the run: the music and sound switches and
// the music volume. An authored asset of the scene set; every Settings behaviour
// refers to the same record, so a change made in one scene is seen in the next.
// Stored between runs as JSON text in the preferences entry "Settings".
#include <string>
#include <string_view>

class SettingsData {
public:
    bool isMusicEnabled = true;
    bool isSoundEnabled = true;
    float musicVolume = 1;

    // {"isMusicEnabled":true,"isSoundEnabled":true,"musicVolume":1}: the three fields in
    // this order, the volume in its shortest exact form.
    std::string ToJson() const;

    // Overwrites the fields that the text holds and leaves the others. The text comes
    // from outside: a field that cannot be read (wrong type, a volume that is not a
    // number from 0 to 1) is left as it is, and so is every field when the text is not
    // one JSON object. Returns what could not be read, empty when all was well.
    std::string Overwrite(std::string_view json);
};
