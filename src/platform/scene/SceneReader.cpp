#include "platform/scene/SceneReader.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/scene/SceneError.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Item(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

class Reader {
public:
    explicit Reader(SceneModel& model) : m_(model) {}

    void ReadDocument(const json& doc) {
        if (!doc.is_object()) Fail("", "", "a scene file holds one JSON object");
        RefuseUnknownKeys(doc, "", "", {"buildIndex", "objects", "templates"});
        if (auto it = doc.find("buildIndex"); it != doc.end()) {
            if (!it->is_number_unsigned() ||
                it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Fail("", "buildIndex", "expected a whole number from 0");
            m_.buildIndex = static_cast<int>(it->get<std::uint64_t>());
        }
        if (auto it = doc.find("objects"); it != doc.end()) {
            if (!it->is_array()) Fail("", "objects", "expected a list of objects");
            for (std::size_t i = 0; i < it->size(); ++i)
                m_.objects.push_back(ReadObject((*it)[i], Item("objects", i), -1, true, 1));
        }
        m_.sceneObjects = m_.objectSlots;
        m_.sceneComponents = m_.componentSlots;
        if (auto it = doc.find("templates"); it != doc.end()) {
            if (!it->is_array()) Fail("", "templates", "expected a list of objects");
            for (std::size_t i = 0; i < it->size(); ++i) {
                SceneModel::Range range{m_.objectSlots, 0, m_.componentSlots, 0};
                m_.templates.push_back(ReadObject((*it)[i], Item("templates", i), static_cast<int>(i), true, 1));
                range.objectEnd = m_.objectSlots;
                range.componentEnd = m_.componentSlots;
                m_.templateRanges.push_back(range);
            }
        }
        CheckParents();
    }

private:
    [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& message) {
        throw SceneError(m_.file, object, field, message);
    }

    void RefuseUnknownKeys(const json& v, const std::string& object, const std::string& prefix,
                           std::initializer_list<std::string_view> known) {
        for (const auto& item : v.items()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || item.key() == k;
            if (!ok) Fail(object, prefix + item.key(), "no such key");
        }
    }

    std::string ReadString(const json& v, const std::string& object, const std::string& field, bool nonEmpty) {
        if (!v.is_string() || (nonEmpty && v.get_ref<const std::string&>().empty()))
            Fail(object, field, nonEmpty ? "expected a non-empty string" : "expected a string");
        return v.get<std::string>();
    }

    float ReadNumber(const json& v, const std::string& object, const std::string& field) {
        if (!v.is_number()) Fail(object, field, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Fail(object, field, "number out of range");
        return static_cast<float>(d);
    }

    Vec3 ReadVector(const json& v, const std::string& object, const std::string& field, float defaultZ) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(object, field, "expected [x, y] or [x, y, z]");
        return {ReadNumber(v[0], object, field), ReadNumber(v[1], object, field),
                v.size() == 3 ? ReadNumber(v[2], object, field) : defaultZ};
    }

    void AddId(const std::string& id, SceneModel::Id entry, const std::string& object, const std::string& field) {
        auto [it, added] = m_.ids.emplace(id, entry);
        if (!added) Fail(object, field, "the id " + Quoted(id) + " is also used by " + it->second.label);
    }

    // owner: the template being read, or -1 for the scene; top: not nested in another object.
    SceneModel::Object ReadObject(const json& v, const std::string& path, int owner, bool top, int depth) {
        if (!v.is_object()) Fail(path, "", "expected an object");
        SceneModel::Object o;
        if (m_.objectSlots == SceneReader::kMaxObjects)
            Fail(path, "", "a file holds at most " + std::to_string(SceneReader::kMaxObjects) + " objects");
        o.slot = m_.objectSlots++;
        if (auto it = v.find("id"); it != v.end()) o.id = ReadString(*it, path, "id", true);
        if (auto it = v.find("name"); it != v.end())
            o.name = ReadString(*it, path, "name", false);
        else
            o.name = o.id.empty() ? "GameObject" : o.id;
        o.label = o.id.empty() ? Quoted(o.name) + " (" + path + ")" : Quoted(o.id);
        const std::string& label = o.label;

        RefuseUnknownKeys(v, label, "",
                          {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "parent",
                           "components", "children"});
        const bool templateRoot = owner >= 0 && top;
        if (templateRoot && o.id.empty()) Fail(label, "id", "a template needs an id");
        if (!o.id.empty()) {
            SceneModel::Id entry{templateRoot ? SceneModel::Id::Kind::Template : SceneModel::Id::Kind::Object,
                                 o.slot, owner, (templateRoot ? "template " : "object ") + label};
            AddId(o.id, entry, label, "id");
        }
        if (auto it = v.find("tag"); it != v.end()) o.tag = ReadString(*it, label, "tag", true);
        if (auto it = v.find("layer"); it != v.end()) {
            if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
                it->get<std::int64_t>() >= GameObject::kLayerCount)
                Fail(label, "layer", "expected a layer from 0 to 31");
            o.layer = it->get<int>();
        }
        if (auto it = v.find("active"); it != v.end()) {
            if (!it->is_boolean()) Fail(label, "active", "expected true or false");
            o.active = it->get<bool>();
        }
        if (templateRoot && (v.contains("position") || v.contains("rotation")))
            Fail(label, v.contains("position") ? "position" : "rotation",
                 "a template is placed where Instantiate puts it");
        if (auto it = v.find("position"); it != v.end()) o.position = ReadVector(*it, label, "position", 0);
        if (auto it = v.find("rotation"); it != v.end()) o.rotation = ReadNumber(*it, label, "rotation");
        if (auto it = v.find("scale"); it != v.end()) o.scale = ReadVector(*it, label, "scale", 1);
        if (auto it = v.find("parent"); it != v.end()) {
            if (!top) Fail(label, "parent", "a nested object's parent is the object it is nested in");
            if (owner >= 0) Fail(label, "parent", "objects of a template are nested, not parented by id");
            o.parent = ReadString(*it, label, "parent", true);
        }
        if (auto it = v.find("components"); it != v.end()) {
            if (!it->is_array()) Fail(label, "components", "expected a list of components");
            for (std::size_t i = 0; i < it->size(); ++i)
                o.components.push_back(ReadComponent((*it)[i], label, Item("components", i), owner));
        }
        if (auto it = v.find("children"); it != v.end()) {
            if (!it->is_array()) Fail(label, "children", "expected a list of objects");
            if (!it->empty() && depth + 1 > SceneReader::kMaxHierarchyDepth)
                Fail(label, "children", "objects are nested deeper than " +
                                            std::to_string(SceneReader::kMaxHierarchyDepth));
            for (std::size_t i = 0; i < it->size(); ++i)
                o.children.push_back(ReadObject((*it)[i], path + "." + Item("children", i), owner, false, depth + 1));
        }
        return o;
    }

    SceneModel::Component ReadComponent(const json& v, const std::string& object, const std::string& path,
                                        int owner) {
        if (!v.is_object()) Fail(object, path, "expected {\"type\": name, \"fields\": {...}}");
        RefuseUnknownKeys(v, object, path + ".", {"type", "id", "enabled", "fields"});
        SceneModel::Component c;
        if (m_.componentSlots == SceneReader::kMaxObjects)
            Fail(object, path, "a file holds at most " + std::to_string(SceneReader::kMaxObjects) + " components");
        c.slot = m_.componentSlots++;
        const auto type = v.find("type");
        if (type == v.end()) Fail(object, path + ".type", "a component needs its type name");
        c.type = ReadString(*type, object, path + ".type", true);
        if (auto it = v.find("id"); it != v.end()) {
            c.id = ReadString(*it, object, path + ".id", true);
            AddId(c.id, {SceneModel::Id::Kind::Component, c.slot, owner, c.type + " component " + Quoted(c.id)},
                  object, path + ".id");
        }
        if (auto it = v.find("enabled"); it != v.end()) {
            if (!it->is_boolean()) Fail(object, c.type + ".enabled", "expected true or false");
            c.enabled = it->get<bool>();
        }
        if (auto it = v.find("fields"); it != v.end()) {
            if (!it->is_object()) Fail(object, path + ".fields", "expected an object of field values");
            c.fields = *it;
        }
        return c;
    }

    void Collect(const SceneModel::Object& o, int parent) {
        bySlot_[static_cast<std::size_t>(o.slot)] = &o;
        parentOf_[static_cast<std::size_t>(o.slot)] = parent;
        for (const auto& child : o.children) Collect(child, o.slot);
    }

    // Parents by id must be scene objects, without cycles, and no hierarchy too deep.
    void CheckParents() {
        const auto n = static_cast<std::size_t>(m_.sceneObjects);
        bySlot_.assign(n, nullptr);
        parentOf_.assign(n, -1);
        for (const auto& o : m_.objects) Collect(o, -1);
        for (const auto& o : m_.objects) {
            if (o.parent.empty()) continue;
            auto it = m_.ids.find(o.parent);
            if (it == m_.ids.end()) Fail(o.label, "parent", "no object has the id " + Quoted(o.parent));
            const SceneModel::Id& target = it->second;
            if (target.kind != SceneModel::Id::Kind::Object || target.owner != -1)
                Fail(o.label, "parent", Quoted(o.parent) + " is not an object of the scene (it is " + target.label +
                                            ")");
            if (target.slot == o.slot) Fail(o.label, "parent", "an object cannot be its own parent");
            parentOf_[static_cast<std::size_t>(o.slot)] = target.slot;
        }
        // 0: not seen, 1: on the current walk, 2: depth known.
        std::vector<char> state(n, 0);
        std::vector<int> depth(n, 0);
        std::vector<int> walk;
        for (std::size_t start = 0; start < n; ++start) {
            walk.clear();
            int s = static_cast<int>(start);
            while (s >= 0 && state[static_cast<std::size_t>(s)] == 0) {
                state[static_cast<std::size_t>(s)] = 1;
                walk.push_back(s);
                s = parentOf_[static_cast<std::size_t>(s)];
            }
            if (s >= 0 && state[static_cast<std::size_t>(s)] == 1)
                Fail(bySlot_[static_cast<std::size_t>(s)]->label, "parent", "the parents form a cycle");
            int d = s >= 0 ? depth[static_cast<std::size_t>(s)] : 0;
            for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
                const auto slot = static_cast<std::size_t>(*it);
                depth[slot] = ++d;
                state[slot] = 2;
                if (d > SceneReader::kMaxHierarchyDepth)
                    Fail(bySlot_[slot]->label, "parent",
                         "objects are nested deeper than " + std::to_string(SceneReader::kMaxHierarchyDepth));
            }
        }
    }

    SceneModel& m_;
    std::vector<const SceneModel::Object*> bySlot_;
    std::vector<int> parentOf_;
};

}  // namespace

json SceneReader::Parse(std::string_view text, const std::string& file) {
    std::vector<std::set<std::string>> keys;  // one set per object being parsed
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= kMaxJsonDepth)
                    throw SceneError(file, "", "", "values are nested deeper than " + std::to_string(kMaxJsonDepth));
                if (event == json::parse_event_t::object_start) keys.emplace_back();
                break;
            case json::parse_event_t::key:
                if (!keys.back().insert(parsed.get<std::string>()).second)
                    throw SceneError(file, "", "", "the key \"" + parsed.get<std::string>() +
                                                       "\" appears twice in one object");
                break;
            case json::parse_event_t::object_end: keys.pop_back(); break;
            default: break;
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), check);
    } catch (const json::exception& e) {  // parse errors, and numbers too large for any type
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
        throw SceneError(file, "", "", "malformed JSON: " + what);
    }
}

SceneModel SceneReader::Read(const json& document, const std::string& file) {
    SceneModel model;
    model.file = file;
    Reader(model).ReadDocument(document);
    return model;
}

}  // namespace engine
