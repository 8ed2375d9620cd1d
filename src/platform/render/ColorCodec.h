/*
 * Converts colours between JSON arrays and Color, checking length and range on reading; writing
 * always gives four parts.
 */
#pragma once
// Scene files give a colour as [r, g, b] or [r, g, b, a], each 0..1.
#include "platform/binding/FieldCodec.h"
#include "platform/render/Color.h"

namespace engine {

template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Color& out) {
        if (!v.is_array() || v.size() < 3 || v.size() > 4) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so [1, 0, 0] reads as opaque red. The loop fills one place per array
        // element, so it relies on Fail not returning for arrays longer than four.
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            parts[i] = detail::ReadFloat(v[i], ctx);
            if (parts[i] < 0 || parts[i] > 1) ctx.Fail("colour parts lie between 0 and 1");
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
    }
    static void Write(const Color& c, nlohmann::json& out) {
        out = {detail::WriteFloat(c.r), detail::WriteFloat(c.g), detail::WriteFloat(c.b), detail::WriteFloat(c.a)};
    }
    static std::string Word(const TypeRegistry&) { return "Color"; }
};

}  // namespace engine
