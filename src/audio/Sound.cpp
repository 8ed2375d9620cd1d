/*
 * Binds the authored fields of a sound entry; source is left out because the service fills it at
 * run time.
 */
#include "audio/Sound.h"

#include "platform/binding/RecordBuilder.h"

void Sound::Describe(engine::RecordBuilder<Sound>& r) {
    r.Field("isMusic", &Sound::isMusic);
    r.Field("name", &Sound::name);
    r.Field("clip", &Sound::clip);
    r.Field("volume", &Sound::volume);
    r.Field("pitch", &Sound::pitch);
    r.Field("playOnAwake", &Sound::playOnAwake);
    r.Field("loop", &Sound::loop);
}
