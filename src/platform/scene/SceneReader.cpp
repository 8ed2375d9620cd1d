/*
 * Turns scene text, or a JSON document already in memory, into a SceneModel, and throws SceneError
 * when the content breaks a rule of the format. ReadText tries StreamReader first, which fills the
 * model during the parse; if that stops, the partial model is dropped, DocumentBuilder builds a
 * document and Reader walks it to name the fault. Both routes must number slots alike: scene
 * before templates, an object before its children, its own components before theirs. The format's
 * rules therefore stand in both readers, and a change to one needs the same change in the other.
 * Reader::CheckParents finishes both routes, once the ids are complete.
 */
#include "platform/scene/SceneReader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/scene/SceneError.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Item(std::string_view list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// Where an object lies in the file ("objects[1].children[0]"), spelt out only for a message.
struct Place {
    // Points at the Place of the enclosing ReadObject call, which lives on the stack; a Place must
    // not outlive the call it was made for. Null for an entry of a top-level list.
    const Place* parent;
    std::string_view list;
    std::size_t index;

    std::string Text() const { return (parent ? parent->Text() + "." : std::string()) + Item(list, index); }
};

// Checks a document while copying it into the model. Component fields are moved out, so a document
// can be read once. A fault throws at once and leaves the model half filled, to be dropped by the
// caller.
class Reader {
public:
    explicit Reader(SceneModel& model) : m_(model) {}

    void ReadDocument(json& doc) {
        if (!doc.is_object()) Fail("", "", "a scene file holds one JSON object");
        RefuseUnknownKeys(doc, "", "", {"buildIndex", "objects", "templates"});
        if (auto it = doc.find("buildIndex"); it != doc.end()) {
            // Both -1 and 2.0 fail the first test, as neither is stored as an unsigned number. The
            // range is tested before the cast to int, which would otherwise change a larger value.
            if (!it->is_number_unsigned() ||
                it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Fail("", "buildIndex", "expected a whole number from 0");
            m_.buildIndex = static_cast<int>(it->get<std::uint64_t>());
        }
        if (auto it = doc.find("objects"); it != doc.end()) {
            if (!it->is_array()) Fail("", "objects", "expected a list of objects");
            m_.objects.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                m_.objects.push_back(ReadObject((*it)[i], Place{nullptr, "objects", i}, -1, true, 1));
        }
        // Slots come from one running count, so its value here marks the end of the scene's share.
        // With three scene objects sceneObjects is 3 and the first template's root gets slot 3;
        // reading templates earlier would break this.
        m_.sceneObjects = m_.objectSlots;
        m_.sceneComponents = m_.componentSlots;
        if (auto it = doc.find("templates"); it != doc.end()) {
            if (!it->is_array()) Fail("", "templates", "expected a list of objects");
            for (std::size_t i = 0; i < it->size(); ++i) {
                // The range begins at the next free slots and its ends are filled in after the
                // template and its nested objects are read. A template of two objects following
                // three scene objects covers object slots 3 and 4, stored as 3 to 5 with the end
                // excluded.
                SceneModel::Range range{m_.objectSlots, 0, m_.componentSlots, 0};
                m_.templates.push_back(
                    ReadObject((*it)[i], Place{nullptr, "templates", i}, static_cast<int>(i), true, 1));
                range.objectEnd = m_.objectSlots;
                range.componentEnd = m_.componentSlots;
                m_.templateRanges.push_back(range);
            }
        }
        // An object may name a parent that stands later in the file, so parents are resolved after
        // the ids are all in the map.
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

    // The values under the given keys, found in one walk over the object; the
    // first other key (in the object's order), if any, in unknown.
    template <std::size_t N>
    struct Keys {
        std::array<json*, N> at{};
        const std::string* unknown = nullptr;
    };
    // Results stand in the order of names, so the index a caller uses must match its key list. A
    // key that is absent leaves nullptr. The pointers lead into v and hold while its keys stay as
    // they are.
    template <std::size_t N>
    static Keys<N> Collect(json& v, const std::array<std::string_view, N>& names) {
        Keys<N> keys;
        for (auto& [key, value] : v.get_ref<json::object_t&>()) {
            std::size_t i = 0;
            while (i < N && key != names[i]) ++i;
            if (i < N)
                keys.at[i] = &value;
            else if (!keys.unknown)
                keys.unknown = &key;
        }
        return keys;
    }

    // What is wrong with v as a string (a non-empty one when nonEmpty), or nullptr.
    static const char* StringFault(const json& v, bool nonEmpty) {
        if (v.is_string() && !(nonEmpty && v.get_ref<const std::string&>().empty())) return nullptr;
        return nonEmpty ? "expected a non-empty string" : "expected a string";
    }

    std::string ReadString(const json& v, const std::string& object, std::string_view field, bool nonEmpty) {
        if (const char* fault = StringFault(v, nonEmpty)) Fail(object, std::string(field), fault);
        return v.get_ref<const std::string&>();
    }

    float ReadNumber(const json& v, const std::string& object, const std::string& field) {
        if (!v.is_number()) Fail(object, field, "expected a number");
        const double d = v.get<double>();
        // The range is tested as a double, before the cast: 1e39 is a valid double but does not
        // fit a float, and converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Fail(object, field, "number out of range");
        return static_cast<float>(d);
    }

    Vec3 ReadVector(const json& v, const std::string& object, const std::string& field, float defaultZ) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(object, field, "expected [x, y] or [x, y, z]");
        // The caller picks the z of a two-number vector: a position [1, 2] becomes (1, 2, 0),
        // while a scale [2, 2] becomes (2, 2, 1) and so leaves z unscaled.
        return {ReadNumber(v[0], object, field), ReadNumber(v[1], object, field),
                v.size() == 3 ? ReadNumber(v[2], object, field) : defaultZ};
    }

    // Adds id; when the file used it already, fails naming the first user.
    void AddId(const std::string& id, SceneModel::Id&& entry, const std::string& object, std::string_view field) {
        // Objects, components and templates share this one map, so a component cannot reuse an
        // object's id. When the id is taken, try_emplace leaves the old entry in place, and its
        // label tells the user where the first use is.
        auto [it, added] = m_.ids.try_emplace(id, std::move(entry));
        if (!added) Fail(object, std::string(field), "the id " + Quoted(id) + " is also used by " + it->second.label);
    }

    // owner: the template being read, or -1 for the scene; top: not nested in another object.
    SceneModel::Object ReadObject(json& v, const Place& place, int owner, bool top, int depth) {
        if (!v.is_object()) Fail(place.Text(), "", "expected an object");
        SceneModel::Object o;
        // Scene and template objects count together. The test comes before the slot is taken, so a
        // file with exactly kMaxObjects objects still passes.
        if (m_.objectSlots == SceneReader::kMaxObjects)
            Fail(place.Text(), "", "a file holds at most " + std::to_string(SceneReader::kMaxObjects) + " objects");
        o.slot = m_.objectSlots++;
        // These values index kKeys, so both lists must keep the same order; a key added to one
        // alone would make later keys read the wrong values.
        enum { kId, kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kParent, kComponents, kChildren };
        static constexpr std::array<std::string_view, 11> kKeys = {"id",     "name",       "tag",      "layer",
                                                                   "active", "position",   "rotation", "scale",
                                                                   "parent", "components", "children"};
        const Keys<11> keys = Collect(v, kKeys);
        const auto find = [&](int key) { return keys.at[static_cast<std::size_t>(key)]; };
        // Read before the object has its label: a fault names its place.
        const auto readName = [&](const json& name, const char* field, bool nonEmpty) {
            if (const char* fault = StringFault(name, nonEmpty)) Fail(place.Text(), field, fault);
            return name.get_ref<const std::string&>();
        };
        if (const json* id = find(kId)) o.id = readName(*id, "id", true);
        if (const json* name = find(kName))
            o.name = readName(*name, "name", false);
        else
            o.name = o.id.empty() ? "GameObject" : o.id;
        // With an id the label is just that id in quotes. Without one the place is added, because
        // names may repeat: an unnamed third object becomes "GameObject" (objects[2]).
        o.label = o.id.empty() ? Quoted(o.name) + " (" + place.Text() + ")" : Quoted(o.id);
        const std::string& label = o.label;

        // Collect found the unknown key earlier, but it is reported here so that the message can
        // use the label.
        if (keys.unknown) Fail(label, *keys.unknown, "no such key");
        // Owner alone is not enough: objects nested in a template carry its index too, yet they
        // follow the rules for ordinary objects, such as having an optional id and a position.
        const bool templateRoot = owner >= 0 && top;
        if (templateRoot && o.id.empty()) Fail(label, "id", "a template needs an id");
        if (!o.id.empty()) {
            SceneModel::Id entry{templateRoot ? SceneModel::Id::Kind::Template : SceneModel::Id::Kind::Object, o.slot,
                                 owner, (templateRoot ? "template " : "object ") + label};
            AddId(o.id, std::move(entry), label, "id");
        }
        if (const json* it = find(kTag)) o.tag = ReadString(*it, label, "tag", true);
        if (const json* it = find(kLayer)) {
            // An unsigned number too large for int64 turns negative in the conversion, so the
            // first comparison refuses it as well.
            if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
                it->get<std::int64_t>() >= GameObject::kLayerCount)
                Fail(label, "layer", "expected a layer from 0 to 31");
            o.layer = it->get<int>();
        }
        if (const json* it = find(kActive)) {
            if (!it->is_boolean()) Fail(label, "active", "expected true or false");
            o.active = it->get<bool>();
        }
        // Applies to the root alone. Its scale is still accepted, and objects nested in the
        // template may give a position and rotation relative to their parent.
        if (templateRoot && (find(kPosition) || find(kRotation)))
            Fail(label, find(kPosition) ? "position" : "rotation", "a template is placed where Instantiate puts it");
        if (const json* it = find(kPosition)) o.position = ReadVector(*it, label, "position", 0);
        if (const json* it = find(kRotation)) o.rotation = ReadNumber(*it, label, "rotation");
        if (const json* it = find(kScale)) o.scale = ReadVector(*it, label, "scale", 1);
        if (const json* it = find(kParent)) {
            if (!top) Fail(label, "parent", "a nested object's parent is the object it is nested in");
            if (owner >= 0) Fail(label, "parent", "objects of a template are nested, not parented by id");
            o.parent = ReadString(*it, label, "parent", true);
        }
        if (json* it = find(kComponents)) {
            if (!it->is_array()) Fail(label, "components", "expected a list of components");
            o.components.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                o.components.push_back(ReadComponent((*it)[i], label, i, owner));
        }
        if (json* it = find(kChildren)) {
            if (!it->is_array()) Fail(label, "children", "expected a list of objects");
            // An empty list adds no level, so it is accepted even on an object at the depth limit.
            // The limit also bounds the recursion of ReadObject.
            if (!it->empty() && depth + 1 > SceneReader::kMaxHierarchyDepth)
                Fail(label, "children",
                     "objects are nested deeper than " + std::to_string(SceneReader::kMaxHierarchyDepth));
            o.children.reserve(it->size());
            // The owner is passed down unchanged, so a whole template subtree carries the same
            // index. Place links back to this object's place, which gives messages such as
            // templates[0].children[1].
            for (std::size_t i = 0; i < it->size(); ++i)
                o.children.push_back(ReadObject((*it)[i], Place{&place, "children", i}, owner, false, depth + 1));
        }
        return o;
    }

    // Checks the shape of a component but not whether its type exists or its fields fit; the type
    // stays a name and the field values stay JSON.
    SceneModel::Component ReadComponent(json& v, const std::string& object, std::size_t index, int owner) {
        // "components[index]" and a step into it, made only when named.
        const auto at = [index](std::string_view step) { return Item("components", index) + std::string(step); };
        if (!v.is_object()) Fail(object, at(""), "expected {\"type\": name, \"fields\": {...}}");
        static constexpr std::array<std::string_view, 4> kKeys = {"type", "id", "enabled", "fields"};
        const Keys<4> keys = Collect(v, kKeys);
        if (keys.unknown) Fail(object, at(".") + *keys.unknown, "no such key");
        SceneModel::Component c;
        // Components are counted apart from objects but held to the same limit.
        if (m_.componentSlots == SceneReader::kMaxObjects)
            Fail(object, at(""), "a file holds at most " + std::to_string(SceneReader::kMaxObjects) + " components");
        c.slot = m_.componentSlots++;
        const json* type = keys.at[0];
        if (!type) Fail(object, at(".type"), "a component needs its type name");
        if (!type->is_string() || type->get_ref<const std::string&>().empty())
            Fail(object, at(".type"), "expected a non-empty string");
        c.type = type->get_ref<const std::string&>();
        if (const json* it = keys.at[1]) {
            const std::string field = at(".id");
            c.id = ReadString(*it, object, field, true);
            // The entry is registered after the type has been read, since its label starts with
            // the type name.
            AddId(c.id, {SceneModel::Id::Kind::Component, c.slot, owner, c.type + " component " + Quoted(c.id)}, object,
                  field);
        }
        if (const json* it = keys.at[2]) {
            if (!it->is_boolean()) Fail(object, c.type + ".enabled", "expected true or false");
            c.enabled = it->get<bool>();
        }
        if (json* it = keys.at[3]) {
            if (!it->is_object()) Fail(object, at(".fields"), "expected an object of field values");
            c.fields = std::move(*it);  // the document is ours: no copy of every value
        }
        return c;
    }

    // Records the nesting of one tree by slot. It must be given scene objects: both vectors hold
    // sceneObjects entries, and template slots begin right after them.
    void Collect(const SceneModel::Object& o, int parent) {
        bySlot_[static_cast<std::size_t>(o.slot)] = &o;
        parentOf_[static_cast<std::size_t>(o.slot)] = parent;
        for (const auto& child : o.children) Collect(child, o.slot);
    }

public:
    // Parents by id must be scene objects, without cycles, and no hierarchy too deep.
    void CheckParents() {
        // Needs sceneObjects and the id map to be final, whichever reader filled the model.
        // Templates are left out because their objects cannot name a parent, so the nesting limit
        // applied while reading covers them.
        const auto n = static_cast<std::size_t>(m_.sceneObjects);
        bySlot_.assign(n, nullptr);
        parentOf_.assign(n, -1);
        for (const auto& o : m_.objects) Collect(o, -1);
        for (const auto& o : m_.objects) {
            if (o.parent.empty()) continue;
            auto it = m_.ids.find(o.parent);
            if (it == m_.ids.end()) Fail(o.label, "parent", "no object has the id " + Quoted(o.parent));
            const SceneModel::Id& target = it->second;
            // Both tests are needed: component and template ids are in the same map, and an object
            // nested inside a template has kind Object but an owner other than -1. Only scene
            // slots may be written to parentOf_.
            if (target.kind != SceneModel::Id::Kind::Object || target.owner != -1)
                Fail(o.label, "parent",
                     Quoted(o.parent) + " is not an object of the scene (it is " + target.label + ")");
            // The cycle search would catch this as a loop of one; testing here gives the clearer
            // message.
            if (target.slot == o.slot) Fail(o.label, "parent", "an object cannot be its own parent");
            parentOf_[static_cast<std::size_t>(o.slot)] = target.slot;
        }
        // 0: not seen, 1: on the current walk, 2: depth known.
        std::vector<char> state(n, 0);
        std::vector<int> depth(n, 0);
        std::vector<int> walk;
        // Each slot joins a walk once, because later walks stop at a slot whose depth is known.
        // The work therefore grows with the number of objects, not with the length of their parent
        // chains.
        for (std::size_t start = 0; start < n; ++start) {
            walk.clear();
            int s = static_cast<int>(start);
            while (s >= 0 && state[static_cast<std::size_t>(s)] == 0) {
                state[static_cast<std::size_t>(s)] = 1;
                walk.push_back(s);
                s = parentOf_[static_cast<std::size_t>(s)];
            }
            // Meeting a slot of the current walk means the chain has closed on itself. If object 0
            // names 1 and object 1 names 0, the walk takes 0, then 1, and comes back to 0 in state
            // 1. An object parented to its own nested child is caught the same way.
            if (s >= 0 && state[static_cast<std::size_t>(s)] == 1)
                Fail(bySlot_[static_cast<std::size_t>(s)]->label, "parent", "the parents form a cycle");
            // The walk went from child to ancestor, so depths are given out backwards. For a chain
            // 2 to 1 to 0 with no parent above, d starts at 0 and the slots 0, 1, 2 get depths 1,
            // 2, 3. If the walk stopped at a slot of known depth 4, the next one down gets 5.
            int d = s >= 0 ? depth[static_cast<std::size_t>(s)] : 0;
            for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
                const auto slot = static_cast<std::size_t>(*it);
                depth[slot] = ++d;
                state[slot] = 2;
                // Nesting alone was limited during reading, but links by id add to it: a root
                // parented to an object at depth 4 has depth 5, and its nested child 6.
                if (d > SceneReader::kMaxHierarchyDepth)
                    Fail(bySlot_[slot]->label, "parent",
                         "objects are nested deeper than " + std::to_string(SceneReader::kMaxHierarchyDepth));
            }
        }
    }

private:
    SceneModel& m_;
    std::vector<const SceneModel::Object*> bySlot_;
    std::vector<int> parentOf_;
};

// Builds the document in one pass over the text. A key given twice is found in
// the object being built (no set of keys per object); the duplicate's value is
// parsed and dropped, and the error names the scene object it lies in, once the
// whole document (and so that object's id) is known.
class DocumentBuilder {
public:
    using string_t = json::string_t;

    DocumentBuilder(json& root, const std::string& file) : root_(root), file_(file) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
    bool number_float(json::number_float_t v, const string_t&) { return Value(v); }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(json::binary_t& v) { return Value(std::move(v)); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        // One search: the key is taken only when it is new.
        auto [at, added] = stack_.back()->get_ref<json::object_t&>().try_emplace(std::move(k));
        if (!added) {
            if (duplicate_.key.empty()) {
                duplicate_.key = at->first;
                // The path must be worked out now, while stack_ still points at the open
                // containers. The label waits for RefuseDuplicate, as the object's id may come
                // later in the text.
                duplicate_.path = PathTo(stack_.size() - 1);
            }
            next_ = &discard_;
            return true;
        }
        // Adding more keys to the map does not move its existing values, so this pointer stays
        // good until the value arrives, and on stack_ while that value is open.
        next_ = &at->second;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Throwing ends the parse here, with the library's own description of where the text went
        // wrong.
        throw SceneError(file_, "", "", "malformed JSON: " + WithoutPrefix(e.what()));
    }

    // After the parse: the first key given twice, named by its scene object.
    void RefuseDuplicate() const {
        if (duplicate_.key.empty()) return;
        std::string object, field, place;
        const json* at = &root_;
        std::size_t i = 0;
        const auto& steps = duplicate_.path;
        // Down through "objects"/"templates" and "children" to the innermost scene object.
        while (i + 1 < steps.size() && !steps[i].isIndex && steps[i + 1].isIndex &&
               (steps[i].key == (place.empty() ? "objects" : "children") ||
                (place.empty() && steps[i].key == "templates"))) {
            place += (place.empty() ? "" : ".") + Item(steps[i].key, steps[i + 1].index);
            at = &(*at)[steps[i].key][steps[i + 1].index];
            i += 2;
        }
        // The loop above consumed the steps that lead to a scene object; what is left describes
        // the place inside it. For the path objects, 1, components, 0, fields and the key speed,
        // the object is objects[1] and the field components[0].fields.speed.
        if (!place.empty()) object = Label(*at, place);
        for (; i < steps.size(); ++i)
            field += steps[i].isIndex ? "[" + std::to_string(steps[i].index) + "]"
                                      : (field.empty() ? "" : ".") + steps[i].key;
        field += (field.empty() ? "" : ".") + duplicate_.key;
        throw SceneError(file_, object, field, "the key " + Quoted(duplicate_.key) + " appears twice in one object");
    }

    static std::string WithoutPrefix(std::string what) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
        return what;
    }

private:
    // One step down the document: a key of an object, or an index into an array when isIndex is
    // set.
    struct Step {
        std::string key;
        std::size_t index = 0;
        bool isIndex = false;
    };
    struct Duplicate {
        std::string key;
        std::vector<Step> path;  // from the root to the object holding the key twice
    };

    // The label SceneReader gives an object: its id, else its name and place.
    static std::string Label(const json& o, const std::string& place) {
        // Reader has not run at this point, so the label is made from raw JSON, and the types must
        // be tested before use. It has to follow the same form as the label made in ReadObject.
        const auto id = o.find("id");
        if (id != o.end() && id->is_string() && !id->get_ref<const std::string&>().empty())
            return Quoted(id->get<std::string>());
        const auto name = o.find("name");
        return Quoted(name != o.end() && name->is_string() ? name->get<std::string>() : "GameObject") + " (" + place +
               ")";
    }

    template <class V>
    bool Value(V&& v) {
        Put(std::forward<V>(v));
        return true;
    }

    // Stores a value where the parser stands and returns its final address, which Open keeps on
    // the stack. With nothing open, the value is the root. In an object it goes to the place that
    // key() chose.
    json* Put(json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(v));
            return &container.back();
        }
        *next_ = std::move(v);
        return next_;
    }

    bool Open(json::value_t type) {
        // Tested before the new level is opened, so exactly kMaxJsonDepth levels are allowed.
        // StreamReader::Deeper applies the same limit.
        if (stack_.size() >= SceneReader::kMaxJsonDepth)
            throw SceneError(file_, "", "",
                             "values are nested deeper than " + std::to_string(SceneReader::kMaxJsonDepth));
        stack_.push_back(Put(json(type)));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    // Keys and indices from the root down to stack_[depth].
    std::vector<Step> PathTo(std::size_t depth) const {
        std::vector<Step> path;
        for (std::size_t d = 1; d <= depth; ++d) {
            const json& parent = *stack_[d - 1];
            const json* child = stack_[d];
            if (parent.is_array()) {
                // Array elements lie next to each other, so the distance from the first one is the
                // index. The open child is the last element, and the array cannot grow and move it
                // until the child is closed.
                path.push_back({"", static_cast<std::size_t>(child - &parent.front()), true});
                continue;
            }
            // A map gives no way from a value back to its key, so the key is found by comparing
            // addresses. This slow search runs for a duplicate key, not for ordinary input.
            for (const auto& [k, v] : parent.items())
                if (&v == child) path.push_back({k, 0, false});
        }
        return path;
    }

    json& root_;
    const std::string& file_;
    std::vector<json*> stack_;
    json* next_ = nullptr;  // where the value of the last key goes
    json discard_;          // the value of a key given twice
    Duplicate duplicate_;
};

// Reads a scene file straight into the model as the parser goes: no document is
// built but each component's field values. It takes a file only as it comes in
// order (objects before templates, an object's components before its children)
// and with no fault; on anything else it stops (returns false) and the file is
// read again through a document by Reader, which names the fault as it always has.
class StreamReader {
public:
    using string_t = json::string_t;

    explicit StreamReader(SceneModel& model) : m_(model) {}

    // Null is accepted inside component fields alone; no key of the file's own structure takes it.
    bool null() { return InFields() && Value(nullptr); }
    bool boolean(bool v) {
        if (InFields()) return Value(v);
        // The pending key decides where a value belongs. A value of the wrong type for its key, or
        // one inside a list, reaches the default and ends the streaming.
        switch (Pending()) {
            case kActive: Top().object->active = v; return Took();
            case kEnabled: Top().component->enabled = v; return Took();
            default: return false;
        }
    }
    bool number_integer(json::number_integer_t v) {
        if (InFields()) return Value(v);
        if (Pending() == kLayer) return v >= 0 && v < GameObject::kLayerCount && Layer(static_cast<int>(v));
        return Number(static_cast<double>(v));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        if (InFields()) return Value(v);
        if (Pending() == kLayer)
            return v < static_cast<std::uint64_t>(GameObject::kLayerCount) && Layer(static_cast<int>(v));
        if (Pending() == kBuildIndex) {
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            m_.buildIndex = static_cast<int>(v);
            return Took();
        }
        return Number(static_cast<double>(v));
    }
    bool number_float(json::number_float_t v, const string_t&) {
        if (InFields()) return Value(v);
        return Number(v);
    }
    bool string(string_t& v) {
        if (InFields()) return Value(std::move(v));
        const int key = Pending();
        if (key == kName) {
            // Kept apart from the text itself, because an empty name is allowed and must not be
            // replaced by the default name in EndObject.
            Top().named = true;
            Top().object->name = std::move(v);
            return Took();
        }
        if (v.empty()) return false;  // every other string of the structure names something
        switch (key) {
            case kId: Top().object->id = std::move(v); return Took();
            case kTag: Top().object->tag = std::move(v); return Took();
            case kParent: Top().object->parent = std::move(v); return Took();
            case kType: Top().component->type = std::move(v); return Took();
            case kComponentId: Top().component->id = std::move(v); return Took();
            default: return false;
        }
    }
    bool binary(json::binary_t& v) { return InFields() && Value(std::move(v)); }

    bool start_object(std::size_t) {
        // Must come first for both objects and arrays: LeftFields takes one level off at the end
        // of each, whether it lies in the fields or in the structure.
        if (!Deeper()) return false;
        if (InFields()) return Open(json::value_t::object);
        if (frames_.empty()) return Push({In::Document});
        Frame& f = Top();
        if (f.in == In::Objects) return StartObject(f);
        if (f.in == In::Components) return StartComponent(f);
        if (f.in == In::Component && f.pending == kFields) {
            // From here until the matching close, events go to the JSON under construction. No
            // frame is pushed, so the component's frame is still on top when the fields end.
            f.component->fields = json::object();
            fields_.push_back(&f.component->fields);
            return Took();
        }
        return false;
    }
    bool start_array(std::size_t) {
        if (!Deeper()) return false;
        if (InFields()) return Open(json::value_t::array);
        if (frames_.empty()) return false;
        Frame& f = Top();
        const int key = f.pending;
        f.pending = kNone;
        if (f.in == In::Document && (key == kObjects || key == kTemplates)) {
            Frame list{In::Objects};
            list.list = key == kObjects ? &m_.objects : &m_.templates;
            // The 0 for templates is a placeholder; StartObject replaces it with the entry's own
            // index. Lists of children copy the owner of their object instead.
            list.owner = key == kObjects ? -1 : 0;
            list.depth = 1;
            return Push(list);
        }
        if (f.in != In::Object) return false;
        if (key == kComponents) {
            Frame list{In::Components};
            list.object = f.object;
            list.owner = f.owner;
            return Push(list);
        }
        if (key == kChildren) {
            Frame list{In::Objects};
            list.list = &f.object->children;
            list.owner = f.owner;
            list.depth = f.depth + 1;
            // Kept as an index because frames_ may move its elements when it grows.
            list.parent = frames_.size() - 1;
            return Push(list);
        }
        if (key == kPosition || key == kScale) {
            Frame vector{In::Vector};
            vector.object = f.object;
            // The vector's frame keeps the key, so that end_array knows whether the numbers are a
            // position or a scale.
            vector.pending = key;
            return Push(vector);
        }
        return false;
    }

    bool key(string_t& k) {
        if (InFields()) {
            // A key given twice returns false here and stops the parse; the second reading then
            // names it.
            auto [at, added] = fields_.back()->get_ref<json::object_t&>().try_emplace(std::move(k));
            next_ = &at->second;
            return added;
        }
        Frame& f = Top();
        int key = kNone;
        if (f.in == In::Document)
            key = Match(k, {"buildIndex", "objects", "templates"}, kBuildIndex);
        else if (f.in == In::Object)
            key = Match(k,
                        {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "parent",
                         "components", "children"},
                        kId);
        else if (f.in == In::Component)
            key = Match(k, {"type", "id", "enabled", "fields"}, kType);
        if (key == kNone) return false;
        // One bit per key, so a repeat is found without storing key text. A layer key, with value
        // 6, sets bit 6.
        const unsigned bit = 1u << key;
        if (f.seen & bit) return false;                                      // a key given twice
        if (key == kObjects && (f.seen & (1u << kTemplates))) return false;  // slots out of file order
        f.seen |= bit;
        f.pending = key;
        if (key == kTemplates) {
            // An objects key after this one is refused above, so the scene's slots are all given
            // out by now. A file without templates gets these counts when the document closes.
            m_.sceneObjects = m_.objectSlots;
            m_.sceneComponents = m_.componentSlots;
        }
        if (f.in == In::Object) {
            const bool templateRoot = f.owner >= 0 && f.top;
            if (key == kComponents && (f.seen & (1u << kChildren))) return false;  // slots out of file order
            if (templateRoot && (key == kPosition || key == kRotation)) return false;
            if (key == kParent && (!f.top || f.owner >= 0)) return false;
        }
        return true;
    }

    bool end_object() {
        // Has to run before Pop: closing a value inside the fields must not take a structure frame
        // away.
        if (LeftFields()) return true;
        const Frame f = Pop();
        switch (f.in) {
            case In::Document:
                if (!(f.seen & (1u << kTemplates))) {
                    m_.sceneObjects = m_.objectSlots;
                    m_.sceneComponents = m_.componentSlots;
                }
                return true;
            case In::Object: return EndObject(f);
            case In::Component: return EndComponent(f);
            default: return false;
        }
    }
    bool end_array() {
        if (LeftFields()) return true;
        const Frame f = Pop();
        if (f.in == In::Vector) {
            // A fourth number was refused in Number, so two or three remain possible. The defaults
            // for z match those that Reader passes to ReadVector.
            if (f.count < 2) return false;
            Vec3& v = f.pending == kPosition ? f.object->position : f.object->scale;
            v = {f.vector[0], f.vector[1], f.count == 3 ? f.vector[2] : (f.pending == kPosition ? 0.0f : 1.0f)};
        }
        return Took();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        // Returning false makes the parse itself return false without an exception, and ReadText
        // then turns to the document route for the message.
        return false;
    }

private:
    // Keys of the document, of an object and of a component, each a bit of its frame's seen mask.
    enum Key {
        // The order matters: Match counts on from the first key of a group, so each group must
        // follow the order of the names passed in key(). All values must also stay below the
        // number of bits in seen.
        kNone = -1,
        kBuildIndex,
        kObjects,
        kTemplates,
        kId,
        kName,
        kTag,
        kLayer,
        kActive,
        kPosition,
        kRotation,
        kScale,
        kParent,
        kComponents,
        kChildren,
        kType,
        kComponentId,
        kEnabled,
        kFields,
    };
    enum class In { Document, Objects, Object, Components, Component, Vector };

    // One open level of the file's structure. The raw pointers lead into the model's vectors and
    // stay good because an open entry is the last of its vector, which grows again only after that
    // entry has closed.
    struct Frame {
        In in;
        int pending = kNone;  // the key whose value comes next
        unsigned seen = 0;
        SceneModel::Object* object = nullptr;  // Object, Components, Vector
        SceneModel::Component* component = nullptr;
        std::vector<SceneModel::Object>* list = nullptr;  // Objects
        std::size_t parent = 0;                           // Objects of children: the frame of their object
        std::size_t count = 0;                            // items so far (lists, vectors)
        int owner = -1;                                   // the template being read, -1 for the scene
        int depth = 0;                                    // hierarchy depth of the objects (of Objects, Object)
        bool top = false;                                 // Object: not nested in another object
        bool named = false;                               // Object: the file gives its name
        std::size_t index = 0;                            // Object: its place in its list
        std::array<float, 3> vector{};
    };

    // Adds the position in the list to first: layer is the fourth key of an object, so it gives
    // kId + 3, which is kLayer. The key id gives kId in an object and kComponentId in a component,
    // as the caller passes a different first.
    static int Match(std::string_view k, std::initializer_list<std::string_view> names, int first) {
        int i = first;
        for (std::string_view name : names) {
            if (k == name) return i;
            ++i;
        }
        return kNone;
    }

    Frame& Top() { return frames_.back(); }
    Frame Pop() {
        const Frame f = frames_.back();
        frames_.pop_back();
        return f;
    }
    // Ends one level of nesting: true if it closed a field value being built.
    bool LeftFields() {
        // The level is taken off before the test because it counts in both cases. Closing the
        // fields object itself empties fields_, and the events after it go to the structure again.
        --depth_;
        if (!InFields()) return false;
        fields_.pop_back();
        return true;
    }
    int Pending() const { return frames_.empty() ? kNone : frames_.back().pending; }
    bool InFields() const { return !fields_.empty(); }
    bool Push(const Frame& f) {
        frames_.push_back(f);
        return true;
    }
    bool Took() {
        if (!frames_.empty()) frames_.back().pending = kNone;
        return true;
    }
    bool Deeper() { return depth_++ < SceneReader::kMaxJsonDepth; }

    bool Layer(int layer) {
        Top().object->layer = layer;
        return Took();
    }

    bool Number(double d) {
        // Applies the same bounds as Reader::ReadNumber. Numbers for layer and buildIndex were
        // taken out by the callers, so what remains is a vector's item or a rotation.
        if (frames_.empty() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        Frame& f = Top();
        if (f.in == In::Vector) {
            if (f.count == 3) return false;
            f.vector[f.count++] = static_cast<float>(d);
            return true;
        }
        if (f.pending != kRotation) return false;
        f.object->rotation = static_cast<float>(d);
        return Took();
    }

    template <class V>
    bool Value(V&& v) {
        json& container = *fields_.back();
        if (container.is_array())
            container.push_back(std::forward<V>(v));
        else
            *next_ = std::forward<V>(v);
        return true;
    }

    // The new container is put in its final place first and then its address is stacked, so its
    // contents need no copy when it closes.
    bool Open(json::value_t type) {
        json& container = *fields_.back();
        if (container.is_array()) {
            container.push_back(json(type));
            fields_.push_back(&container.back());
        } else {
            *next_ = json(type);
            fields_.push_back(next_);
        }
        return true;
    }

    bool StartObject(Frame& list) {
        // Reaching a limit stops the streaming; the second reading meets the same limit and
        // reports it with the object's place.
        if (list.depth > SceneReader::kMaxHierarchyDepth || m_.objectSlots == SceneReader::kMaxObjects) return false;
        Frame f{In::Object};
        // For a top-level template the count so far is its index, so it must be read before the
        // increment below. Nested objects inherit the owner from their list.
        f.owner = list.list == &m_.templates ? static_cast<int>(list.count) : list.owner;
        f.top = list.depth == 1;
        f.depth = list.depth;
        f.index = list.count++;
        // Opened before the slot is taken, so that the template's root lies inside its own range.
        // EndObject fills in the two ends.
        if (list.list == &m_.templates) m_.templateRanges.push_back({m_.objectSlots, 0, m_.componentSlots, 0});
        f.object = &list.list->emplace_back();
        f.object->slot = m_.objectSlots++;
        return Push(f);
    }

    bool StartComponent(Frame& list) {
        if (m_.componentSlots == SceneReader::kMaxObjects) return false;
        ++list.count;
        Frame f{In::Component};
        f.owner = list.owner;
        f.component = &list.object->components.emplace_back();
        f.component->slot = m_.componentSlots++;
        return Push(f);
    }

    // "objects[1].children[0]": the place of the object whose frame is at.
    std::string PlaceOf(std::size_t at) const {
        // An object's frame sits directly above the frame of its list. For objects[1].children[0]
        // the frames are document, list, object, list, object: at 4 gives children[0], and its
        // list's parent, 2, gives objects[1] in front.
        const Frame& o = frames_[at];
        const Frame& list = frames_[at - 1];
        std::string place = Item(list.list == &m_.objects     ? "objects"
                                 : list.list == &m_.templates ? "templates"
                                                              : "children",
                                 o.index);
        return list.list == &m_.objects || list.list == &m_.templates ? place : PlaceOf(list.parent) + "." + place;
    }

    // The label, id entry and default name wait for the end of the object, since its id and name
    // may stand after its other keys. Nested objects therefore enter the id map before the one
    // around them, unlike in Reader; the finished map is the same.
    bool EndObject(const Frame& f) {
        SceneModel::Object& o = *f.object;
        const bool templateRoot = f.owner >= 0 && f.top;
        if (templateRoot && o.id.empty()) return false;
        if (!f.named) o.name = o.id.empty() ? "GameObject" : o.id;
        if (o.id.empty()) {
            frames_.push_back(f);  // its place is read from the frames
            o.label = Quoted(o.name) + " (" + PlaceOf(frames_.size() - 1) + ")";
            frames_.pop_back();
        } else {
            o.label = Quoted(o.id);
            const auto kind = templateRoot ? SceneModel::Id::Kind::Template : SceneModel::Id::Kind::Object;
            // A taken id gives false and so ends the streaming, as Reader can name both users of
            // it.
            if (!m_.ids
                     .try_emplace(o.id, SceneModel::Id{kind, o.slot, f.owner,
                                                       (templateRoot ? "template " : "object ") + o.label})
                     .second)
                return false;
        }
        if (templateRoot) {
            // The last range belongs to this template, because the next one cannot start before
            // this root has closed. Its nested objects have all taken their slots by now.
            m_.templateRanges.back().objectEnd = m_.objectSlots;
            m_.templateRanges.back().componentEnd = m_.componentSlots;
        }
        return true;
    }

    bool EndComponent(const Frame& f) {
        SceneModel::Component& c = *f.component;
        // An empty type means the key was missing, as an empty string was already refused when
        // read.
        if (c.type.empty()) return false;
        return c.id.empty() || m_.ids
                                   .try_emplace(c.id, SceneModel::Id{SceneModel::Id::Kind::Component, c.slot, f.owner,
                                                                     c.type + " component " + Quoted(c.id)})
                                   .second;
    }

    SceneModel& m_;
    std::vector<Frame> frames_;
    std::vector<json*> fields_;  // the field values being built, innermost last
    json* next_ = nullptr;       // where the value of the last key in them goes
    std::size_t depth_ = 0;      // JSON nesting
};

}  // namespace

json SceneReader::Parse(std::string_view text, const std::string& file) {
    json document;
    DocumentBuilder builder(document, file);
    try {
        json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {  // anything the library throws past the builder
        throw SceneError(file, "", "", "malformed JSON: " + DocumentBuilder::WithoutPrefix(e.what()));
    }
    // Runs after the parse because the label needs the finished document. No document with a
    // recorded duplicate is returned.
    builder.RefuseDuplicate();
    return document;
}

SceneModel SceneReader::ReadText(std::string_view text, const std::string& file) {
    {
        // The scope ends before the second reading, so a half-filled model is freed first and none
        // of its ids or slots can mix with the new ones.
        SceneModel model;
        model.file = file;
        StreamReader stream(model);
        bool read = false;
        try {
            read = json::sax_parse(text.begin(), text.end(), &stream);
        } catch (const json::exception&) {  // read again below, where it is named
        }
        if (read) {
            // Stands outside the try block and works on a complete model, so a bad parent is
            // reported straight from here without reading the text again.
            Reader(model).CheckParents();
            return model;
        }
    }
    return Read(Parse(text, file), file);
}

// Works on a copy, since reading moves the field values out of the document it is given.
SceneModel SceneReader::Read(const json& document, const std::string& file) { return Read(json(document), file); }

SceneModel SceneReader::Read(json&& document, const std::string& file) {
    SceneModel model;
    model.file = file;
    // The document is changed by this: the fields of its components have been moved into the model
    // afterwards.
    Reader(model).ReadDocument(document);
    return model;
}

}  // namespace engine
