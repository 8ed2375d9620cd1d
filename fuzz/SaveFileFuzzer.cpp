// Any bytes given to the save file's reader are either rejected with a reason, taken as
// an object of another type, or taken as a record that writes back to the same bytes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "progress/SaveFileCodec.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "save file reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    SaveFileCodec::Result result = SaveFileCodec::Read(bytes);
    switch (result.outcome) {
        case SaveFileCodec::Outcome::Unreadable:
            if (result.error.empty()) Fail("rejected without a reason");
            if (result.record) Fail("rejected but gave a record");
            return 0;
        case SaveFileCodec::Outcome::OtherType:
            if (result.record) Fail("another type but gave a record");
            if (result.typeName == SaveFileCodec::TYPE_NAME) Fail("its own type taken as another");
            return 0;
        case SaveFileCodec::Outcome::Record:
            break;
    }
    if (!result.record) Fail("accepted without a record");
    std::string error;
    const auto written = SaveFileCodec::Write(*result.record, error);
    if (!written) Fail("an accepted record cannot be written back");
    if (written->size() != size || !std::equal(written->begin(), written->end(), bytes.begin()))
        Fail("an accepted record writes back to other bytes");
    return 0;
}
